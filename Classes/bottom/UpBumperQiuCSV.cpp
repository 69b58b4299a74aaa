#include "bottom/UpBumperQiuCSV.h"

namespace {
UpBumperQiuCSV* g_table = nullptr;
}

UpBumperQiuCSV::UpBumperQiuCSV() : table_("FolderCSV/QiuUp.csv") {}

UpBumperQiuCSV* UpBumperQiuCSV::SharedUpDate() {
    if (!g_table) {
        g_table = new UpBumperQiuCSV();
    }
    return g_table;
}

void UpBumperQiuCSV::destroyInstance() {
    delete g_table;
    g_table = nullptr;
}
