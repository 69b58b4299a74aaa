/*
 * Checks how physics shapes travel from a plist file through the shape cache onto a Box2D body.
 * Small builder functions assemble the plist text, write() stores it, addShapesWithFile() parses
 * it, and addFixturesToBody() creates the fixtures that the tests then inspect. The order matters:
 * a body gets only what was loaded before the call. All tests share the cache singleton, which the
 * base fixture destroys between them.
 */
#include "bottom/GB2ShapeCache.h"

#include <gtest/gtest.h>

#include "DataTestSupport.h"

namespace {

// The numbers come in as text, so a test can pass a format of "2" or a ratio of "0" as easily as
// valid values.
std::string plist(const std::string& format, const std::string& ratio, const std::string& bodies) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>bodies</key><dict>" +
           bodies + "</dict><key>metadata</key><dict><key>format</key><integer>" + format +
           "</integer><key>ptm_ratio</key><real>" + ratio + "</real></dict></dict></plist>\n";
}

std::string body(const std::string& name, const std::string& anchor, const std::string& fixtures) {
    return "<key>" + name + "</key><dict><key>anchorpoint</key><string>" + anchor +
           "</string><key>fixtures</key><array>" + fixtures + "</array></dict>";
}

// Returns bare key and value pairs without a surrounding dict, so the fixture builders can append
// their type and geometry to the same dict. The values differ from each other, which makes a
// mixed-up key show in the checks.
std::string material(const std::string& sensor = "<false/>", const std::string& extra = "") {
    return "<key>density</key><real>1.5</real><key>friction</key><real>0.25</real>"
           "<key>restitution</key><real>0.75</real><key>filter_categoryBits</key><integer>4</integer>"
           "<key>filter_maskBits</key><integer>65533</integer><key>filter_groupIndex</key><integer>-2</"
           "integer>"
           "<key>isSensor</key>" +
           sensor + extra;
}

std::string outline(const std::vector<std::string>& points) {
    std::string text = "<array>";
    for (const std::string& p : points) {
        text += "<string>" + p + "</string>";
    }
    return text + "</array>";
}

// Puts all outlines into one fixture entry with a single material. A test with two outlines
// therefore checks that the material is copied to each resulting fixture.
std::string polygonFixture(const std::vector<std::vector<std::string>>& polygons,
                           const std::string& sensor = "<false/>") {
    std::string text = "<dict>" + material(sensor) +
                       "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>";
    for (const auto& points : polygons) {
        text += outline(points);
    }
    return text + "</array></dict>";
}

// Writes the sensor flag as the integer 1 instead of a boolean tag, so the circle tests cover the
// other spelling of true.
std::string circleFixture(const std::string& radius, const std::string& position) {
    return "<dict>" + material("<integer>1</integer>", "<key>userdataCbValue</key><integer>9</integer>") +
           "<key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key><real>" +
           radius + "</real><key>position</key><string>" + position + "</string></dict></dict>";
}

// Pixel coordinates, counter-clockwise. At a ratio of 32 the square measures 4 by 2 world units
// and the triangle has two legs of 1 unit.
const std::vector<std::string> kSquare = {"{64,32}", "{-64,32}", "{-64,-32}", "{64,-32}"};
const std::vector<std::string> kTriangle = {"{0,0}", "{32,0}", "{0,32}"};

class GB2ShapeCacheTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The world comes after the base SetUp and is destroyed with the fixture object, after
        // TearDown. The cache singleton is gone by then, while the body and its fixtures live as
        // long as the world.
        world_ = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        body_ = world_->CreateBody(&def);
    }
    GB2ShapeCache* cache() { return GB2ShapeCache::sharedGB2ShapeCache(); }
    std::vector<b2Fixture*> fixtures() const {
        std::vector<b2Fixture*> list;
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            // Inserting at the front restores the order of creation, so list[0] is the first shape
            // in the file.
            list.insert(list.begin(), f);  // Box2D lists the newest first
        }
        return list;
    }

    std::unique_ptr<b2World> world_;
    // Owned by world_ and not to be deleted here.
    b2Body* body_ = nullptr;
};

TEST_F(GB2ShapeCacheTest, PolygonsBecomeOneFixtureEachWithTheFixtureMaterial) {
    write("s.plist", plist("1", "32", body("piece", "{0.5,0.25}", polygonFixture({kSquare, kTriangle}))));
    cache()->addShapesWithFile("s.plist");
    cache()->addFixturesToBody(body_, "piece");
    std::vector<b2Fixture*> list = fixtures();
    ASSERT_EQ(list.size(), 2u);
    for (b2Fixture* f : list) {
        EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.25f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 1.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.75f);
        EXPECT_FALSE(f->IsSensor());
        EXPECT_EQ(f->GetFilterData().categoryBits, 4);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFD);
        EXPECT_EQ(f->GetFilterData().groupIndex, -2);
        // The polygon material has no userdataCbValue key, so the fixture's user data stays 0.
        EXPECT_EQ(f->GetUserData().pointer, 0u);
    }
    // Pixels divided by the ratio: {64,32} is the vertex (2, 1).
    const auto* square = static_cast<const b2PolygonShape*>(list[0]->GetShape());
    ASSERT_EQ(square->m_count, 4);
    // Box2D rebuilds the outline as a convex hull and may start at another corner, so the vertex
    // is searched for instead of being expected at index 0.
    bool found = false;
    for (int i = 0; i < square->m_count; ++i) {
        found = found || (std::fabs(square->m_vertices[i].x - 2.0f) < 1e-5f &&
                          std::fabs(square->m_vertices[i].y - 1.0f) < 1e-5f);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(list[1]->GetShape())->m_count, 3);
    EXPECT_FLOAT_EQ(cache()->anchorPointForShape("piece").x, 0.5f);
    EXPECT_FLOAT_EQ(cache()->anchorPointForShape("piece").y, 0.25f);
    EXPECT_FLOAT_EQ(cache()->getPtmRatio(), 32.0f);
    // With density 1.5 the square's area of 8 gives 12 and the triangle's 0.5 gives 0.75. A body
    // whose fixtures all had density 0 would fall back to Box2D's default mass.
    EXPECT_GT(body_->GetMass(), 0.0f);  // densities give the body its mass
}

TEST_F(GB2ShapeCacheTest, CirclesAreScaledAndSensorFlagsApply) {
    write("c.plist",
          plist("1", "32",
                body("ball", "{0.5,0.5}", circleFixture("16", "{0,0}") + circleFixture("32", "{64,-32}"))));
    cache()->addShapesWithFile("c.plist");
    cache()->addFixturesToBody(body_, "ball");
    std::vector<b2Fixture*> list = fixtures();
    ASSERT_EQ(list.size(), 2u);
    const auto* first = static_cast<const b2CircleShape*>(list[0]->GetShape());
    // The radius is scaled like a coordinate: 16 / 32 = 0.5. The second circle gives 32 / 32 = 1,
    // centred at 64 / 32 = 2 and -32 / 32 = -1.
    EXPECT_FLOAT_EQ(first->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(first->m_p.x, 0.0f);
    const auto* second = static_cast<const b2CircleShape*>(list[1]->GetShape());
    EXPECT_FLOAT_EQ(second->m_radius, 1.0f);
    EXPECT_FLOAT_EQ(second->m_p.x, 2.0f);
    EXPECT_FLOAT_EQ(second->m_p.y, -1.0f);
    EXPECT_TRUE(list[0]->IsSensor());  // "isSensor" 1
    EXPECT_TRUE(list[1]->IsSensor());
}

TEST_F(GB2ShapeCacheTest, SensorGivenAsTrueMarksEveryFixtureOfTheEntry) {
    write("s.plist",
          plist("1", "32", body("piece", "{0,0}", polygonFixture({kSquare, kTriangle}, "<true/>"))));
    cache()->addShapesWithFile("s.plist");
    cache()->addFixturesToBody(body_, "piece");
    for (b2Fixture* f : fixtures()) {
        EXPECT_TRUE(f->IsSensor());
    }
}

TEST_F(GB2ShapeCacheTest, FileProblemsAreReportedAndNeverStopTheGame) {
    // A well-formed plist with an empty dict and a text that is no plist at all end in the same
    // message.
    write("empty.plist", "<plist version=\"1.0\"><dict></dict></plist>");
    write("garbage.plist", "this is not a plist");
    write("v2.plist", plist("2", "32", body("v2", "{0,0}", polygonFixture({kTriangle}))));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"missing.plist", "Assert failed: Shape-file not found"},
                 {"empty.plist", "Assert failed: plist file empty or not existing"},
                 {"garbage.plist", "Assert failed: plist file empty or not existing"},
                 {"v2.plist", "Assert failed: Format not supported"}};
    for (const auto& c : cases) {
        // Two cases share a message, so the lines of the previous case have to go or they would
        // satisfy the next one.
        logLines_.clear();
        cache()->addShapesWithFile(c.file);
        EXPECT_TRUE(logged(c.message)) << c.file;
    }
    EXPECT_TRUE(cache()->hasShape("v2"));  // an unsupported format is still read
}

TEST_F(GB2ShapeCacheTest, BadFixturesAreSkippedAndTheRestOfTheBodyStays) {
    const std::string unknown = "<dict>" + material() + "<key>fixture_type</key><string>EDGE</string></dict>";
    // Box2D polygons hold at most eight vertices, so one point more forces the cut.
    const std::vector<std::string> nine = {"{0,0}",   "{20,-10}", "{40,0}",   "{50,20}", "{40,40}",
                                           "{20,50}", "{0,40}",   "{-10,20}", "{-5,5}"};
    // Three points on one line enclose no area, so no polygon can be built from them.
    const std::vector<std::string> collinear = {"{0,0}", "{10,0}", "{20,0}"};
    const std::vector<std::string> twoPoints = {"{0,0}", "{10,0}"};
    // One coordinate that is not a finite number is enough to drop the whole outline.
    const std::vector<std::string> notNumbers = {"{nan,0}", "{10,0}", "{0,10}"};
    write("b.plist", plist("1", "32",
                           body("mixed", "{0.5,0.5}",
                                unknown + polygonFixture({nine, collinear, twoPoints, notNumbers, {}}) +
                                    circleFixture("-5", "{0,0}") + circleFixture("16", "{0,0}"))));
    cache()->addShapesWithFile("b.plist");
    EXPECT_TRUE(logged("Assert failed: Unknown fixtureType"));
    cache()->addFixturesToBody(body_, "mixed");
    std::vector<b2Fixture*> list = fixtures();
    // Eight candidates go in: one unknown type, five outlines including an empty one, and two
    // circles.
    ASSERT_EQ(list.size(), 2u);  // the nine-point outline (cut to eight) and the good circle
    EXPECT_EQ(list[0]->GetType(), b2Shape::e_polygon);
    // An upper bound, because building the hull may merge or drop further points.
    EXPECT_LE(static_cast<const b2PolygonShape*>(list[0]->GetShape())->m_count, 8);
    EXPECT_EQ(list[1]->GetType(), b2Shape::e_circle);
}

TEST_F(GB2ShapeCacheTest, ZeroRatioAddsNothing) {
    // Pixels are divided by the ratio, so a ratio of 0 gives no usable coordinate and the file's
    // bodies are not stored.
    write("z.plist", plist("1", "0", body("zero", "{0,0}", polygonFixture({kSquare}))));
    cache()->addShapesWithFile("z.plist");
    EXPECT_FALSE(cache()->hasShape("zero"));
}

TEST_F(GB2ShapeCacheTest, MissingKeysReadAsZero) {
    // Spelled out by hand because body() would write an anchor point and polygonFixture() a
    // material.
    write("m.plist", plist("1", "32",
                           "<key>bare</key><dict><key>fixtures</key><array><dict><key>fixture_type</key>"
                           "<string>POLYGON</string><key>polygons</key><array>" +
                               outline(kTriangle) + "</array></dict></array></dict>"));
    cache()->addShapesWithFile("m.plist");
    cache()->addFixturesToBody(body_, "bare");
    ASSERT_EQ(fixtures().size(), 1u);
    b2Fixture* f = fixtures()[0];
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.0f);
    // Zero comes from the missing keys. Box2D's own defaults would be category 1 and mask 0xFFFF,
    // so this shows that the cache overwrites the filter even when the file has none.
    EXPECT_EQ(f->GetFilterData().categoryBits, 0);
    EXPECT_EQ(f->GetFilterData().maskBits, 0);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_FLOAT_EQ(cache()->anchorPointForShape("bare").x, 0.0f);
}

TEST_F(GB2ShapeCacheTest, LaterFilesReplaceBodiesAndResetForgetsThem) {
    write("a.plist", plist("1", "32",
                           body("gem", "{0.1,0.1}", polygonFixture({kSquare, kTriangle})) +
                               body("other", "{0,0}", polygonFixture({kTriangle}))));
    // The radius of 64 pixels at this file's ratio of 64 gives 1. With the first file's ratio of
    // 32 it would give 2, so the check below also proves which ratio applies.
    write("b.plist", plist("1", "64", body("gem", "{0.9,0.9}", circleFixture("64", "{0,0}"))));
    cache()->addShapesWithFile("a.plist");
    cache()->addShapesWithFile("b.plist");
    cache()->addFixturesToBody(body_, "gem");
    // The first "gem" had two polygons. A merge would leave three fixtures, a replacement leaves
    // the one circle.
    ASSERT_EQ(fixtures().size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<const b2CircleShape*>(fixtures()[0]->GetShape())->m_radius, 1.0f);
    EXPECT_FLOAT_EQ(cache()->anchorPointForShape("gem").x, 0.9f);
    EXPECT_TRUE(cache()->hasShape("other"));  // bodies of the earlier file stay

    cache()->reset();
    // A second body is needed because body_ already carries the circle, which would hide whether
    // anything was added after the reset.
    b2BodyDef def;
    b2Body* fresh = world_->CreateBody(&def);
    cache()->addFixturesToBody(fresh, "gem");
    cache()->addFixturesToBody(fresh, "other");
    // A null body has to be tolerated. The name is unknown by now as well, so this covers both
    // conditions together.
    cache()->addFixturesToBody(nullptr, "gem");
    EXPECT_EQ(fresh->GetFixtureList(), nullptr);
    // An unknown name answers with a zero anchor instead of failing.
    EXPECT_FLOAT_EQ(cache()->anchorPointForShape("gem").x, 0.0f);
}

}  // namespace
