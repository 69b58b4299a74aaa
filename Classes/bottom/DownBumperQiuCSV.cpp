/*
 * Builds the lower-piece table on first request and registers its destruction with GameLifetimes.
 * Rows stay empty until initData() runs, also for a table created anew after destroyInstance().
 */
#include "bottom/DownBumperQiuCSV.h"

#include "data/GameLifetimes.h"

namespace {
DownBumperQiuCSV* g_table = nullptr;
}

DownBumperQiuCSV::DownBumperQiuCSV() : table_("FolderCSV/QiuDown.csv") {}

DownBumperQiuCSV* DownBumperQiuCSV::SharedDownDate() {
    if (!g_table) {
        g_table = new DownBumperQiuCSV();
        GameLifetimes::created(GameLifetimes::Singleton::DownBumperQiuCSV,
                               &DownBumperQiuCSV::destroyInstance);
    }
    return g_table;
}

void DownBumperQiuCSV::destroyInstance() {
    delete g_table;
    g_table = nullptr;
}
