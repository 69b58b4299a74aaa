#include "bottom/DownBumperQiuCSV.h"

namespace {
DownBumperQiuCSV* g_table = nullptr;
}

DownBumperQiuCSV::DownBumperQiuCSV() : table_("FolderCSV/QiuDown.csv") {}

DownBumperQiuCSV* DownBumperQiuCSV::SharedDownDate() {
    if (!g_table) {
        g_table = new DownBumperQiuCSV();
    }
    return g_table;
}

void DownBumperQiuCSV::destroyInstance() {
    delete g_table;
    g_table = nullptr;
}
