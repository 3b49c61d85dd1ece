/*
 * Checks how the reseller XML becomes a list and what the app then does with it: reading fields,
 * parsing coordinates, sorting and wording distances, searching, and computing a distance between
 * two positions. Reading either yields a list or fails with an error text, and whether a list that
 * was read names anyone is a separate question. The later helpers work on a plain vector of
 * resellers, so their tests build one by hand instead of going through XML.
 */
#include "resellers/reseller_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/content/content_limits.h"
#include "platform/log/log.h"
#include "resellers/calc_distance.h"

namespace {

using parvel::ReadResellerList;
using parvel::ResellerModel;

// A field as long as the list may be is cut to the longest text the app shows, saying so.
TEST(ReadResellerList, LongFieldsAreCut) {
  const std::string huge(1'000'000, 'x');
  // The capture has to exist before the list is read, or the message about the cut would be
  // missed.
  platform::LogCapture log;
  const auto list =
      ReadResellerList("<channel><item><company>" + huge + "</company><town>Bonn</town></item></channel>");
  ASSERT_TRUE(list);
  // Each x is a single byte, so the cut can land exactly on the limit without splitting a
  // character.
  EXPECT_EQ(list->resellers[0].company.size(), platform::kMaxTextBytes);
  EXPECT_EQ(list->resellers[0].town, "Bonn");
  EXPECT_GE(log.IndexOf("Reseller list: item 0 company: a text of 1000000 bytes"), 0);
}

// Only a list with someone to choose may replace another.
TEST(ReadResellerList, NamesAResellerWhenAnItemHasACompany) {
  struct Case {
    const char* xml;
    bool names;
  };
  // A company of nothing but white space does not count, even beside an e-mail address, and one
  // named item is enough wherever it stands. All four texts are readable lists.
  const Case cases[] = {
      {"<channel/>", false},
      {"<channel><item/></channel>", false},
      {"<channel><item><company> \n</company><email>a@b.example</email></item></channel>", false},
      {"<channel><item/><item><company>Alt</company></item></channel>", true}};
  for (const auto& c : cases) {
    const auto list = ReadResellerList(c.xml);
    ASSERT_TRUE(list) << c.xml;
    EXPECT_EQ(parvel::NamesAReseller(*list), c.names) << c.xml;
  }
}

TEST(ReadResellerList, ReadsItemsInAnyChildOrderAndIgnoresTheUnknown) {
  // The first two items hold the same data in opposite order, once with an escaped ampersand and
  // once in CDATA, so one loop can check both. The text also starts with a byte order mark. Only
  // items directly under the channel count, which leaves three and skips the one inside the group.
  const char* xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<channel version=\"2\"><title>ignored</title>"
      "<item><company>Sonnenschutz Müller &amp; Söhne</company><street>Hauptstraße "
      "1</street><town>Köln</town>"
      "<zip>50667</zip><tel>0221 1</tel><cell>0170 1</cell><email>info@mueller.example</email>"
      "<latitude>50.9375</latitude><longitude>6.9603</longitude><extra>x</extra></item>"
      "<item><longitude>6.9603</longitude><latitude>50.9375</latitude><email>info@mueller.example</email>"
      "<cell>0170 1</cell><tel>0221 1</tel><zip>50667</zip><town>Köln</town><street>Hauptstraße 1</street>"
      "<company><![CDATA[Sonnenschutz Müller & Söhne]]></company></item>"
      "<item><company>Ohne Ort</company><distance>12.5</distance></item>"
      "<group><item><company>nested, not a reseller</company></item></group>"
      "</channel>";
  std::string error;
  auto list = ReadResellerList(xml, &error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->resellers.size(), 3u);
  for (int i : {0, 1}) {
    const ResellerModel& r = list->resellers[i];
    EXPECT_EQ(r.company, "Sonnenschutz Müller & Söhne");
    EXPECT_EQ(r.street, "Hauptstraße 1");
    EXPECT_EQ(r.town, "Köln");
    EXPECT_EQ(r.zip, "50667");
    EXPECT_EQ(r.tel, "0221 1");
    EXPECT_EQ(r.cell, "0170 1");
    EXPECT_EQ(r.email, "info@mueller.example");
    // An item without a distance element gets the unknown marker, not zero, which would sort it as
    // the nearest.
    EXPECT_EQ(r.distance, ResellerModel::kUnknownDistance);
    EXPECT_TRUE(r.isLocationValid());
  }
  EXPECT_EQ(list->resellers[2].town, "");
  // 12.5 is exact in binary, so comparing the floats for equality is sound.
  EXPECT_EQ(list->resellers[2].distance, 12.5f);
  EXPECT_FALSE(list->resellers[2].isLocationValid());
}

TEST(ReadResellerList, RefusesWhatIsNotAResellerList) {
  // The HTML page is well-formed XML and fails on its root element alone, as does the channel with
  // a namespace prefix. The last entry is passed as a C string, so it ends at the zero byte after
  // two bytes.
  const char* bad[] = {
      "",
      "<channel><item>",
      "<rss><item/></rss>",
      "<x:channel xmlns:x=\"urn:x\"><item/></x:channel>",
      "<html><body>Please log in</body></html>",
      "\xFF\xFE\x00",
  };
  for (const char* xml : bad) {
    std::string error;
    EXPECT_FALSE(ReadResellerList(xml, &error)) << xml;
    EXPECT_FALSE(error.empty());
  }
  // An empty channel is a valid list with no entries, and the error argument may be left out.
  auto empty = ReadResellerList("<channel/>");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->resellers.empty());
}

TEST(ReadResellerList, InvalidUtf8InAFieldIsReplacedNotPassedOn) {
  // The byte F6 is ö in Latin-1 but cannot stand here in UTF-8. It becomes one replacement
  // character and the letters around it survive.
  auto list = ReadResellerList("<channel><item><town>K\xF6ln</town></item></channel>");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->resellers[0].town, "K\uFFFDln");
}

TEST(ResellerModel, CoordinatesParseOnlyWithADecimalPoint) {
  struct Case {
    const char* lat;
    const char* lon;
    bool valid;
    float latValue;
  };
  // Blanks around a number and a leading plus are accepted, but a decimal comma refuses the whole
  // text instead of stopping at 50. A failed parse gives -1, which is also a possible latitude, so
  // only isLocationValid tells the two apart. It needs both values, as the row with an empty
  // longitude shows.
  const Case cases[] = {
      {"50.9375", "6.96", true, 50.9375f}, {" -33.5 ", "+151.2", true, -33.5f},
      {"50,9375", "6.96", false, -1.f},    {"", "6.96", false, -1.f},
      {"50.9", "", false, 50.9f},          {"N 50.9", "6.9", false, -1.f},
  };
  for (const auto& c : cases) {
    ResellerModel r;
    r.latitude = c.lat;
    r.longitude = c.lon;
    EXPECT_EQ(r.isLocationValid(), c.valid) << c.lat << " " << c.lon;
    EXPECT_EQ(r.latitudeAsFloat(), c.latValue) << c.lat;
  }
}

TEST(SortByDistance, OrdersNaNFirstUnknownLastAndFollowsTheSelection) {
  std::vector<ResellerModel> list(5);
  // NaN compares false with everything, which would break the ordering a sort relies on, so it
  // needs a fixed place of its own.
  const float distances[] = {ResellerModel::kUnknownDistance, 12.f, std::numeric_limits<float>::quiet_NaN(),
                             3.f, 40.f};
  const char* names[] = {"unknown", "twelve", "nan", "three", "forty"};
  for (int i = 0; i < 5; ++i) {
    list[i].distance = distances[i];
    list[i].company = names[i];
  }
  // Index 1 is "twelve", which ends up third behind "nan" and "three", so the returned index is 2.
  // A selection of -1 means none and comes back unchanged.
  int selected = parvel::SortByDistance(list, 1);
  std::vector<std::string> order;
  for (auto& r : list) order.push_back(r.company);
  EXPECT_EQ(order, (std::vector<std::string>{"nan", "three", "twelve", "forty", "unknown"}));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(parvel::SortByDistance(list, -1), -1);
}

TEST(DistanceText, OneDecimalOrUnknown) {
  EXPECT_EQ(parvel::DistanceText(12.345f), "12.3 km");
  EXPECT_EQ(parvel::DistanceText(0.f), "0.0 km");
  // The value just under 9999 is still written out; from 9999 on, the distance counts as unknown.
  EXPECT_EQ(parvel::DistanceText(9998.94f), "9998.9 km");
  EXPECT_EQ(parvel::DistanceText(9999.f), "? km");
  EXPECT_EQ(parvel::DistanceText(99999.f), "? km");
  EXPECT_EQ(parvel::DistanceText(std::numeric_limits<float>::quiet_NaN()), "? km");
}

TEST(SearchResellers, FoldsCaseAndAccentsOnCompanyTownAndStreet) {
  std::vector<ResellerModel> list(3);
  list[0].company = "Rolladen ÉCLAIR";
  list[0].town = "Zürich";
  list[0].street = "Bahnhofstraße 3";
  list[0].zip = "8001";
  list[1].company = "Markisen Weiss";
  list[1].town = "Munchen";
  list[1].street = "Ring 5";
  list[2].company = "Sonnenwerk";
  list[2].town = "Graz";
  struct Case {
    const char* text;
    std::vector<int> shown;
  };
  // Filtering starts at two characters, not bytes: "é" takes two bytes in UTF-8 and still shows
  // all. Both sides are folded, so "MÜNCHEN" finds "Munchen". The zip is not searched. An invalid
  // byte is not dropped, or "ri\xFF" would find "Zürich" and "Ring".
  const Case cases[] = {
      {"", {0, 1, 2}},  {"z", {0, 1, 2}}, {"é", {0, 1, 2}}, {"zurich", {0}}, {"ECLAIR", {0}},
      {"MÜNCHEN", {1}}, {"straße", {0}},  {"8001", {}},     {"weiss", {1}},  {"en", {0, 1, 2}},
      {"xyz", {}},      {"\xFF\xFE", {}}, {"ri\xFF", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parvel::SearchResellers(list, c.text), c.shown) << c.text;
}

TEST(CalcDistance, HaversineOnTheEquatorialRadius) {
  struct Case {
    float lat1, lon1, lat2, lon2;
    double km;
    double tolerance;
  };
  // One degree along the equator is 2π · 6378.137 / 360, about 111.32 km, and opposite points lie
  // half the circumference apart, about 20037.5 km. Near that maximum the arcsine is so steep that
  // float rounding grows into kilometres, hence the wide tolerance of 5.
  const Case cases[] = {
      {0, 0, 0, 1, 2 * M_PI * 6378.137 / 360, 0.01},
      {50.9375f, 6.9603f, 50.9375f, 6.9603f, 0.0, 1e-9},
      {0, 0, 0, 180, M_PI * 6378.137, 0.5},
      {10, 20, -10, -160, M_PI * 6378.137, 5.0},
      {-86, -180, 86, 0, M_PI * 6378.137, 5.0},  // float rounding puts the term just above 1 here
      {50.9375f, 6.9603f, 48.1372f, 11.5756f, 457.0, 2.0},
  };
  for (const auto& c : cases) {
    double d = parvel::CalcDistance(c.lat1, c.lon1, c.lat2, c.lon2);
    // A haversine term above 1 would put the root or arcsine outside its domain and give NaN, so
    // the term has to be limited first.
    EXPECT_FALSE(std::isnan(d));
    EXPECT_NEAR(d, c.km, c.tolerance) << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
  }
}

}  // namespace
