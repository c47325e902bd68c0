// Mission values that leave the model without an answer are refused when the
// mission is read, naming the line, instead of giving tables of %NAN or a
// run that ends for a reason the user cannot see.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "input/MissionFile.hpp"
#include "input/MissionFixture.hpp"

namespace tavo {
namespace {

namespace L = missionLine;

std::string readingMessage(const test::MissionFixture& mission) {
  test::TemporaryFolder folder;
  mission.write(folder.path(), "TEST.IN");
  RunSettings settings;
  GravityTables gravity;
  OrbitalElements osculating;
  const MissionReadResult result =
      readMissionFile("TEST.IN", settings, gravity, osculating, {folder.path(), {}});
  return result.error ? result.error->message() : "";
}

TEST(MissionFileReliability, ValuesWithoutAModelAreRefusedNamingTheLine) {
  struct Case {
    std::vector<std::pair<int, std::string>> values;
    std::string message;  // empty: read
  };
  const Case cases[] = {
      // A flattening of 1 or more: no polar radius (a site at a pole gave %NAN).
      {{{L::inverseFlattening, "1"}},
       "TEST.IN line 109: expected an inverse flattening above 1 (a polar radius above 0), found \"1\""},
      {{{L::inverseFlattening, "0.5"}},
       "TEST.IN line 109: expected an inverse flattening above 1 (a polar radius above 0), found \"0.5\""},
      // So close to 1 that the polar radius still rounds to 0.
      {{{L::inverseFlattening, "1.0000000000000002"}},
       "TEST.IN line 109: expected an inverse flattening above 1 (a polar radius above 0), found "
       "\"1.0000000000000002\""},
      {{{L::inverseFlattening, "1.0001"}}, ""},
      {{{L::inverseFlattening, "-298.257"}}, ""},  // a prolate Earth still has radii
      {{{L::earthRadius, "0"}}, "TEST.IN line 106: expected an equatorial radius above 0 km, found \"0\""},
      {{{L::earthRadius, "-6378.1363"}},
       "TEST.IN line 106: expected an equatorial radius above 0 km, found \"-6378.1363\""},
      // Radiation pressure divides by the mass, as drag does.
      {{{L::srpEnabled, "YES"}, {L::spacecraftMass, "0"}},
       "TEST.IN line 121: expected a mass above 0 kg when solar radiation pressure is on, found \"0\""},
      {{{L::srpEnabled, "NO"}, {L::spacecraftMass, "0"}}, ""},
  };
  for (const Case& c : cases) {
    test::MissionFixture mission;
    for (const auto& [line, text] : c.values) mission.set(line, text);
    EXPECT_EQ(readingMessage(mission), c.message) << c.values.front().second;
  }
}

}  // namespace
}  // namespace tavo
