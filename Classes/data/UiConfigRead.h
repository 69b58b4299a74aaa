#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

// Records of "UI/ui_cfg.json"; the field names are the file's keys.

struct INITSKILL {    // a prop a new player starts with
    int skillth = 0;  // prop number
    int num = 0;      // count
};

struct GUIDITEM {         // one tutorial page
    std::string picname;  // widget of the tutorial layout shown on this page
    int fontsize = 0;
    std::string noticestr;
};

struct GUIDPARAM {  // the tutorial of one level
    std::vector<GUIDITEM> picarray;
    int level = 0;
};

struct SKILLIT {  // one offer of a prop: a quantity for a coin price
    std::string beishustr;
    int beishunumber = 0;
    std::string goldstr;
    int goldnumber = 0;
    std::string picpath;
    float scal = 0.0f;
};

struct SKILLITEMS {  // the offers of one prop
    SKILLIT param[3];
    int skillth = 0;
};

struct GOALMAP {  // picture and animation of one goal kind
    std::string key;
    std::string name;
    std::string picpath;
    float scal = 0.0f;
    float armscal = 0.0f;
    float delay = 0.0f;
    std::string static_;  // "static" in the file
    std::string fly;
    std::string collect;
    std::string remove;
    std::string armpath;
};

struct SCOREPARAM {  // style of a floating score label, by score threshold
    int socre = 0;
    bool setcolor = false;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.0f;
    float ydistance = 0.0f;
    float scalx = 0.0f;
    float scaly = 0.0f;
    std::string atlaspng;
    int width = 0;
    int height = 0;
};
using BIGSCOREPARAM = SCOREPARAM;

struct LAVEBUBBLECOLOR {  // tint of the remaining-shots counter, by threshold
    int num = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float scalx = 0.0f;
    float scaly = 0.0f;
};

struct BUYNOTICE {  // text of a prop in the purchase dialog
    int skillth = 0;
    int fontsize = 0;
    std::string noticestr;
};

struct COMBOFONT {  // digit atlas of a combo style
    int th = 0;
    int width = 0;
    int heigh = 0;
    std::string picpath;
};

struct COMBOFONTPARAM {  // combo label by combo count
    int num = 0;
    std::string armname;
    std::string exchangebone;
    float scalx = 0.0f;
    float scaly = 0.0f;
    std::string addstr;
    int th = 0;
    std::string displayname;
    float persetx = 0.0f;
    float persety = 0.0f;
};

struct COMBOARM {  // animation file of a combo style
    int th = 0;
    std::string armpath;
};

struct COMBOARMPARAM {  // combo animation by combo count
    int num = 0;
    bool current = false;
    std::string armname;
    std::string displayname;
    float persetx = 0.0f;
    float persety = 0.0f;
};

struct MAINSKILL {  // the three prop slots of the in-level HUD
    int first = 0;
    float fscal = 0.0f;
    int second = 0;
    float sscal = 0.0f;
    int three = 0;
    float tscal = 0.0f;
};

struct MAINADD5 {  // the out-of-shots purchase
    int goldnumber = 0;
    int addbubblenum = 0;
};

struct LAVEBUBBLEPARAM {  // atlas of the remaining-shots counter
    std::string atlaspng;
    int width = 0;
    int height = 0;
    float scal = 0.0f;
};

struct MAINLVPARAM {  // the in-level level label
    int fontsize = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    std::string fonttype;
};

// The presentation and economy tuning of "UI/ui_cfg.json", read once at start-up. Users read the
// fields directly.
class UiConfigRead {
public:
    static UiConfigRead* getInstance();
    static void destroyInstance();

    // Loads the file. A missing file or one that is not a JSON object changes nothing.
    void InitUiConfig(const std::string& path);
    // Number of consecutive level files from level 1, probed once with the pattern (one "%d")
    // and cached; without a pattern before the probe, -1.
    int getMaxConfigLevel(const char* pattern = nullptr);
    bool getHaveGuid(int level) const;
    // The tutorial of the level; the first one when none matches; an empty one when there are none.
    const GUIDPARAM& getGuidPicArray(int level) const;

    std::vector<LAVEBUBBLECOLOR> lavebubblecolor;
    std::vector<SCOREPARAM> scoreparam;
    std::vector<BIGSCOREPARAM> bigscoreparam;
    std::vector<GOALMAP> goalmaps;
    std::vector<SKILLITEMS> skillitems;
    MAINSKILL mainskill;
    MAINADD5 mainadd5;
    int add3BubbleNum = 0;
    LAVEBUBBLEPARAM lavebubbleparam;
    MAINLVPARAM mainlvparam;
    std::vector<BUYNOTICE> buy_notice;
    bool debug = false;
    int initgold = 0;
    int levelCount = 0;
    std::vector<INITSKILL> initskill;
    std::vector<GUIDPARAM> guid_param;
    std::vector<COMBOFONT> ComboFont;
    std::vector<COMBOFONTPARAM> ComboFontParam;
    std::vector<COMBOARM> ComboArm;
    std::vector<COMBOARMPARAM> ComboArmParam;

private:
    UiConfigRead() = default;
    void readAll(const rapidjson::Value& root);

    int levelFileCount_ = -1;
};
