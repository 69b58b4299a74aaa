#!/bin/sh
# Renders every layout of the level screen and its dialogs at the design shape and at the two
# screen shapes that differ most from it, after their opening actions, into one folder.
#   tools/layout_preview/render_all.sh [BUILD_DIR] [OUT_DIR]
set -e
build=${1:-build}
out=${2:-$build/layout_previews}
preview=$build/tools/layout_preview
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

render() {  # name, layout, then layout_preview options
    name=$1 layout=$2
    shift 2
    for size in 720x1280 768x1024 800x1280; do
        "$preview" --layout "$layout" --size "$size" --out "$out/${name}_$size.png" "$@"
    done
}

render game UI/Game_UI.ExportJson --pin-top main_goal --percent main_progress_bar=49 --show main_star1_2 --set main_score=12450 --set AtlasLabel_num=5:12 \
    --set main_level_l=LV.12 --set main_skill1_num=2 --set main_skill2_num=1 \
    --hide main_skill3_num --hide main_skill3num_pic --show main_skill3_bt
render victory UI/Victory_UI.ExportJson --centre --dim 200 --action Add --action star --disable btn_restart \
    --set AtlasLabel_score=12450 --hide win_3star
render fail UI/Fail_UI.ExportJson --centre --dim 200 --action Add --set AtlasLabel_score=3820
render paused UI/Paused_UI.ExportJson --centre --dim 200 --action Add --percent Slider_sound=8
render revive UI/Revive_UI.ExportJson --centre --dim 200 --show btn_free --set AtlasLabel_coins=240
render prop UI/Prop_UI.ExportJson --centre --dim 200 --action Add --set AtlasLabel_coins=120 \
    --set "item_text=Bomb: blows up every bubble around where it lands." --disable btn_buy_3 --disable btn_buy_9
render rate UI/FiveStar_UI.ExportJson --centre --dim 200 --action Add
render guide UI/guidUi_1.json --centre --dim 50 --action Add --hide guid_pic_2 \
    --set "guid_notice=Aim with your finger and let go to shoot."
echo "previews in $out"
