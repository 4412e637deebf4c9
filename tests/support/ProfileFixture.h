// Helpers of the profile-path tests: a device profile from a JSON text (the
// format of the device profile files) and a manager set up from it. Decode
// mode '0' parses by the current model: testsupport::CurrentModelScope.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "manager/SMLParseManager12.h"
#include "pimconv/ProfileLoader.h"

namespace profiletest {

// The profile of a JSON text; a test fails at once when the text is not a
// valid profile.
inline std::unique_ptr<CDeviceProfile> MakeProfile(const std::string& json) {
    auto profile = std::make_unique<CDeviceProfile>();
    std::string error;
    EXPECT_TRUE(pimconv::ParseDeviceProfileJson(json, "test.json", *profile, error)) << error;
    return profile;
}

inline std::unique_ptr<CDeviceProfile> LoadExample(const char* fileName) {
    auto profile = std::make_unique<CDeviceProfile>();
    std::string error;
    const std::string path = std::string(PIMCONV_SOURCE_DIR) + "/config/profiles/" + fileName;
    EXPECT_TRUE(pimconv::LoadDeviceProfileFile(path, *profile, error)) << error;
    return profile;
}

// A manager with the profile and both content types set up, as the host
// does it.
inline void SetUp(CSMLParseManager12& manager, CDeviceProfile* profile) {
    manager.InitDeviceProfile(profile);
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcard"), 1);
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcalendar"), 1);
}

}  // namespace profiletest
