#!/usr/bin/env bash
# Prints which folders of the game (Classes/) include which, and fails when
#   - a folder includes one above it in the order below ("layers"),
#   - the folders include each other in a circle (every arrow must run one way), or
#   - a file of the engine (engine/) includes a game header: the engine knows nothing of the game.
#
# usage: tools/include-graph.sh [SOURCE_DIR]     (default: the tree this script lives in)
# Exit status: 0 when both hold, 1 otherwise.
set -u

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
classes="$root/Classes"
engine="$root/engine"
status=0

# The quoted includes of one file, one a line.
includes_of() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

game_folders=$(find "$classes" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
is_game_folder() {
    grep -qx -- "$1" <<<"$game_folders"
}

# "from to" for every include of one game folder's header by a file of another.
edges=$(
    find "$classes" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
        from=${file#"$classes"/}
        from=${from%%/*}
        includes_of "$file" | while read -r included; do
            to=${included%%/*}
            [ "$to" != "$included" ] && [ "$to" != "$from" ] && is_game_folder "$to" &&
                [ -f "$classes/$included" ] && echo "$from $to"
        done
    done | sort | uniq -c | awk '{ print $2, $3, $1 }'
)

echo "Include graph of Classes/ (folder -> folder it includes: number of includes)"
if [ -z "$edges" ]; then
    echo "  (no includes between folders)"
else
    awk '{ printf "  %-8s -> %-8s %3d\n", $1, $2, $3 }' <<<"$edges"
fi

# The folders from the top down: a folder may include only folders below it. The screens sit on
# top; the game scene (core) builds the HUD, which drives the rules, which act on the board, which
# holds the pieces and shapes of the bottom field; data and the host bridge are at the bottom. A
# class that must call upward does it through an interface declared in the lower folder.
layers="screens core hud rules board bottom data host"
if [ -n "$edges" ]; then
    wrong=$(awk -v layers="$layers" '
        BEGIN { n = split(layers, l, " "); for (i = 1; i <= n; ++i) rank[l[i]] = i }
        ($1 in rank) && ($2 in rank) && rank[$2] <= rank[$1] {
            print "  " $1 " -> " $2 ": " $1 " may include only folders below it (order: " layers ")"
        }
        !($1 in rank) || !($2 in rank) { print "  " $1 " -> " $2 ": a folder missing from the order (" layers ")" }
    ' <<<"$edges")
    if [ -n "$wrong" ]; then
        echo "FAIL: an include runs upward:"
        echo "$wrong"
        status=1
    fi
fi

# An arrow a -> b is in a circle when b leads back to a; the closure over so few folders is cheap.
if [ -n "$edges" ]; then
    circles=$(awk '
        { arrow[$1, $2] = 1; reach[$1, $2] = 1; node[$1] = 1; node[$2] = 1; order[++n] = $1 SUBSEP $2 }
        END {
            for (k in node) for (i in node) for (j in node)
                if (reach[i, k] && reach[k, j]) reach[i, j] = 1
            for (e = 1; e <= n; ++e) {
                split(order[e], ab, SUBSEP)
                if (reach[ab[2], ab[1]]) print "  " ab[1] " -> " ab[2] ", and " ab[2] " leads back to " ab[1]
            }
        }' <<<"$edges")
    if [ -n "$circles" ]; then
        echo "FAIL: folders of Classes/ include each other in a circle:"
        echo "$circles"
        status=1
    fi
fi

# Engine files must not reach into the game, neither by a folder name of Classes/ nor by path.
while read -r file; do
    [ -n "$file" ] || continue
    while read -r included; do
        [ -n "$included" ] || continue
        case "$included" in
            engine/*) continue ;;
            Classes/*) bad=1 ;;
            *) bad=0
               top=${included%%/*}
               if [ "$top" != "$included" ] && is_game_folder "$top" && [ -f "$classes/$included" ] &&
                   [ ! -f "$(dirname "$file")/$included" ]; then
                   bad=1
               fi ;;
        esac
        if [ "$bad" = 1 ]; then
            echo "FAIL: ${file#"$root"/} includes the game header \"$included\""
            status=1
        fi
    done < <(includes_of "$file")
done < <(find "$engine" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[ "$status" = 0 ] && echo "OK: the folders include one another one way only; the engine includes no game header"
exit "$status"
