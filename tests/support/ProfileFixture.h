// Helpers of the profile-path tests: a device profile from a JSON text (the
// format of the device profile files) and a manager set up from it.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "models/ConfigA.h"
#include "manager/SMLParseManager12.h"
#include "pimconv/ProfileLoader.h"

namespace profiletest {

// The profile of a JSON text; a test fails at once when the text is not a
// valid profile.
inline std::unique_ptr<CDeviceProfile> MakeProfile(const std::string& json)
{
    auto profile = std::make_unique<CDeviceProfile>();
    std::string error;
    EXPECT_TRUE(pimconv::ParseDeviceProfileJson(json, "test.json", *profile, error)) << error;
    return profile;
}

inline std::unique_ptr<CDeviceProfile> LoadExample(const char* fileName)
{
    auto profile = std::make_unique<CDeviceProfile>();
    std::string error;
    const std::string path = std::string(PIMCONV_SOURCE_DIR) + "/config/profiles/" + fileName;
    EXPECT_TRUE(pimconv::LoadDeviceProfileFile(path, *profile, error)) << error;
    return profile;
}

// A manager with the profile and both content types set up, as the host
// does it.
inline void SetUp(CSMLParseManager12& manager, CDeviceProfile* profile)
{
    manager.InitDeviceProfile(profile);
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcard"), 1);
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcalendar"), 1);
}

// Makes a model current for the test's lifetime (decode mode '0' parses by
// the current model) and restores the one before.
class CurrentModel {
public:
    explicit CurrentModel(PHONE_MODEL_ family = PHONE_FAMILY_3, const char* name = "Profile-Test")
        : m_config(family, name), m_previous(GetCurrentModel())
    {
        SetCurrentModel(&m_config);
    }
    ~CurrentModel() { SetCurrentModel(m_previous); }
    CurrentModel(const CurrentModel&) = delete;
    CurrentModel& operator=(const CurrentModel&) = delete;

private:
    CConfigA m_config;
    CConfigA* m_previous;
};

// Makes no model current for the test's lifetime.
class NoCurrentModel {
public:
    NoCurrentModel() : m_previous(GetCurrentModel()) { SetCurrentModel(nullptr); }
    ~NoCurrentModel() { SetCurrentModel(m_previous); }
    NoCurrentModel(const NoCurrentModel&) = delete;
    NoCurrentModel& operator=(const NoCurrentModel&) = delete;

private:
    CConfigA* m_previous;
};

}  // namespace profiletest
