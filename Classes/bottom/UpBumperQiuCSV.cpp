/*
 * Keeps one cover table for the whole game, created on first use. Creation only names the CSV
 * file; rows exist once initData has run.
 */
#include "bottom/UpBumperQiuCSV.h"

#include "data/GameLifetimes.h"

namespace {
UpBumperQiuCSV* g_table = nullptr;
}

UpBumperQiuCSV::UpBumperQiuCSV() : table_("FolderCSV/QiuUp.csv") {}

UpBumperQiuCSV* UpBumperQiuCSV::SharedUpDate() {
    if (!g_table) {
        g_table = new UpBumperQiuCSV();
        GameLifetimes::created(GameLifetimes::Singleton::UpBumperQiuCSV, &UpBumperQiuCSV::destroyInstance);
    }
    return g_table;
}

// With the pointer cleared, a later SharedUpDate builds and registers a new table.
void UpBumperQiuCSV::destroyInstance() {
    delete g_table;
    g_table = nullptr;
}
