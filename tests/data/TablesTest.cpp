// The bubble type table, the two piece tables and the level map table.
#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

// Adds nothing to the shared fixture, which supplies write(), folder_ and useSearchPaths(); the
// separate type only gives these tests their own suite name.
class TablesTest : public datatest::DataTest {};

// Fourteen columns counted from 0: the key is 0, mode is 8, file is 9, count is 10, func is 11 and
// score is 13. The loader must skip this line, because the row counts expected below cover data
// lines only.
const char* const kQiuHeader = "key,color,arm,c3,c4,c5,c6,c7,mode,file,count,func,c12,score\n";

TEST_F(TablesTest, BubbleRowsCarryEveryReadColumn) {
    // The gem row leaves columns 3 to 7 blank, so empty fields have to keep their place or the
    // mode "1" would slide out of column 8. Column 12 holds "skip" in one row and nothing in the
    // other, and no expectation looks at it.
    write("FolderCSV/Qiu.csv", std::string(kQiuHeader) +
                                   "red,0,qiu_red,a,b,c,d,e,0,Ray/qiu_red.ExportJson,0,0,skip,5\n"
                                   "gem,9,baoshi_%d,,,,,,1,Ray/baoshi_%d/baoshi_%d.ExportJson,8,6,,300\n");
    BumperQiuCSVData* table = BumperQiuCSVData::SharedBubbleDate();
    table->initData();
    ASSERT_EQ(table->GetBubbleDate().size(), 2u);
    BUBBLE_DATA red = table->GetBubbleDateByKey("red");
    EXPECT_EQ(red.colorNum, "0");
    EXPECT_EQ(red.armName, "qiu_red");
    EXPECT_EQ(red.extra3, "a");
    EXPECT_EQ(red.extra7, "e");
    EXPECT_EQ(red.nameMode, "0");
    EXPECT_EQ(red.armFile, "Ray/qiu_red.ExportJson");
    EXPECT_EQ(red.armFileNum, 0);
    EXPECT_EQ(red.funcType, 0);
    EXPECT_EQ(red.scoreText, "5");
    BUBBLE_DATA gem = table->GetBubbleDateByKey("gem");
    EXPECT_EQ(gem.nameMode, "1");
    EXPECT_EQ(gem.armFileNum, 8);
    EXPECT_EQ(gem.funcType, 6);
    // No header column feeds these two, so a loaded row must still have them at zero.
    EXPECT_EQ(gem.gemLayout, 0);
    EXPECT_EQ(gem.gemColor, 0);
}

TEST_F(TablesTest, BubbleLookupFallsBackToTheLastRowAndTakesTheFirstMatch) {
    // The key "a" stands in the first and third rows with different arm names, which shows which
    // one wins. The last row has a key of its own, so the fallback can't be mistaken for a match.
    write("FolderCSV/Qiu.csv", std::string(kQiuHeader) + "a,1,first\nb,2,second\na,3,again\nc,4,last\n");
    BumperQiuCSVData* table = BumperQiuCSVData::SharedBubbleDate();
    table->initData();
    EXPECT_EQ(table->GetBubbleDateByKey("a").armName, "first");
    EXPECT_EQ(table->GetBubbleDateByKey("nope").armName, "last");
    // An empty key is treated like an unknown one: it matches no row and gets the last.
    EXPECT_EQ(table->GetBubbleDateByKey("").armName, "last");
}

TEST_F(TablesTest, BubbleTableShortLinesCrlfAndMissingFile) {
    // The short row stops after two fields, so its later columns must come out empty or 0. The
    // wide row ends at column 11, which puts the carriage return on the func field.
    write("FolderCSV/Qiu.csv", std::string(kQiuHeader) + "short,1\r\nwide,2,arm,,,,,,0,f,3,4\r\n");
    BumperQiuCSVData* table = BumperQiuCSVData::SharedBubbleDate();
    table->initData();
    BUBBLE_DATA shortRow = table->GetBubbleDateByKey("short");
    EXPECT_EQ(shortRow.colorNum, "1\r");  // the line's last field keeps the return
    EXPECT_EQ(shortRow.armName, "");
    EXPECT_EQ(shortRow.armFileNum, 0);
    EXPECT_EQ(shortRow.funcType, 0);
    BUBBLE_DATA wide = table->GetBubbleDateByKey("wide");
    EXPECT_EQ(wide.funcType, 4);  // "4\r" still converts
    EXPECT_EQ(wide.armFileNum, 3);

    // Loaded once: a changed file is not read again.
    write("FolderCSV/Qiu.csv", std::string(kQiuHeader) + "other,1\n");
    table->initData();
    // A second read would show here as one row if it replaced the table, or as three if it
    // appended.
    EXPECT_EQ(table->GetBubbleDate().size(), 2u);

    // The instance remembers that it has loaded, so it must be destroyed before the missing file
    // can be tried. The old table pointer is not used past this point.
    BumperQiuCSVData::destroyInstance();
    useSearchPaths({folder_ + "nowhere/"});
    BumperQiuCSVData* empty = BumperQiuCSVData::SharedBubbleDate();
    empty->initData();
    EXPECT_TRUE(empty->GetBubbleDate().empty());
    // With no rows there is no last row to fall back to, so the lookup must answer with a blank
    // one.
    BUBBLE_DATA scratch = empty->GetBubbleDateByKey("red");
    EXPECT_EQ(scratch.key, "");
    EXPECT_EQ(scratch.armName, "");
}

TEST_F(TablesTest, PieceTablesReadNineColumnsAndFallBackToTheLastRow) {
    const std::string header = "key,c1,arm,c3,c4,c5,file,count,c8\n";
    // The file name is column 6 and the two counts are 7 and 8. The first row ends at column 6,
    // the second has a tenth field that must be ignored, and the third repeats the key "star"
    // while also being the fallback row.
    write("FolderCSV/QiuDown.csv", header +
                                       "star,x,vfx_star,,,,vfx_effect/vfx_star/vfx_star.ExportJson\n"
                                       "multi,x,m,,,,a%d/b%d.ExportJson,3,9,extra\n"
                                       "star,x,second,,,,f,0,0\n");
    write("FolderCSV/QiuUp.csv", header + "cloud,x,vfx_yunduo,,,,f,0,0\n");
    DownBumperQiuCSV* down = DownBumperQiuCSV::SharedDownDate();
    down->initData();
    ASSERT_EQ(down->GetDownDate().size(), 3u);
    Down_Ddata star = down->GetDownDateByKey("star");
    EXPECT_EQ(star.armName, "vfx_star");  // the first of two rows with the key
    EXPECT_EQ(star.armFileNum, 0);        // seven fields: the counts read 0
    EXPECT_EQ(star.col8, 0);
    Down_Ddata multi = down->GetDownDateByKey("multi");
    EXPECT_EQ(multi.armFile, "a%d/b%d.ExportJson");
    EXPECT_EQ(multi.armFileNum, 3);
    EXPECT_EQ(multi.col8, 9);
    EXPECT_EQ(down->GetDownDateByKey("unknown").armName, "second");

    UpBumperQiuCSV* up = UpBumperQiuCSV::SharedUpDate();
    up->initData();
    ASSERT_EQ(up->GetUpDate().size(), 1u);
    // The only row is also the last, so an unknown key gets it.
    EXPECT_EQ(up->GetUpDateByKey("anything").armName, "vfx_yunduo");
}

TEST_F(TablesTest, EmptyPieceTableAnswersAnEmptyRow) {
    // This test writes no piece table file before loading, so the lookup runs on zero rows.
    DownBumperQiuCSV* down = DownBumperQiuCSV::SharedDownDate();
    down->initData();
    Down_Ddata row = down->GetDownDateByKey("star");
    EXPECT_EQ(row.key, "");
    EXPECT_EQ(row.armName, "");
    EXPECT_EQ(row.armFileNum, 0);
}

TEST_F(TablesTest, LevelMapCountsDataLinesAndCarriesPages) {
    std::string text = "level,x,y,c,page\n";
    // The thirty lines count down from level 99 to 70 and stop after three fields, so they have
    // neither a useful order nor a page.
    for (int i = 1; i <= 30; ++i) {
        text += std::to_string(100 - i) + ",1.5,2\n";  // level numbers and pages do not matter
    }
    text += "31,10.25,20.5,0,3\n32,1,1\n";
    write("FolderCSV/Point.csv", text);
    // There is no initData call for this table, so the file has to be written before this line.
    const std::vector<POINT_DATA>& rows = CustomsCSVData::ShareLevelMapData()->GetUserLevelData();
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0].page, 1);  // the first line without a page is on page 1
    EXPECT_FLOAT_EQ(rows[0].x, 1.5f);
    // Index 30 is the 31st data line, the first one that names a page.
    EXPECT_EQ(rows[30].level, 31);
    EXPECT_FLOAT_EQ(rows[30].y, 20.5f);
    EXPECT_EQ(rows[30].page, 3);
    EXPECT_EQ(rows[31].page, 3);  // takes the page of the line before it
}

TEST_F(TablesTest, LevelMapHeaderOnlyOrMissing) {
    write("FolderCSV/Point.csv", "level,x,y,c,page\n");
    EXPECT_TRUE(CustomsCSVData::ShareLevelMapData()->GetUserLevelData().empty());
    // Dropping the instance makes the next call load again, this time from a folder without the
    // file.
    CustomsCSVData::destroyInstance();
    useSearchPaths({folder_ + "nowhere/"});
    EXPECT_TRUE(CustomsCSVData::ShareLevelMapData()->GetUserLevelData().empty());
}

}  // namespace
