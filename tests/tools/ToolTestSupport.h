// Phones for the tool's tests, set up from the shipped configuration and
// profiles. The process-wide model configuration and current model a Phone
// sets are cleared when the test ends.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/ConfigA.h"
#include "pimconv/Phone.h"

namespace tooltest {

inline std::string SourcePath(const std::string& relative) { return std::string(PIMCONV_SOURCE_DIR) + "/" + relative; }

inline pimconv::PhoneOptions ExamplePhone(const std::string& family, const std::string& model)
{
    pimconv::PhoneOptions o;
    o.configPath = SourcePath("config/example.json");
    o.family = family;
    o.model = model;
    return o;
}

inline pimconv::PhoneOptions ProfilePhone(const std::string& profile, const std::string& family = "",
                                          const std::string& model = "")
{
    pimconv::PhoneOptions o = ExamplePhone(family, model);
    o.profilePath = SourcePath("config/profiles/" + profile);
    return o;
}

class PhoneTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetCurrentModel(nullptr);
        SetModelConfiguration(nullptr);
    }

    // Sets the phone up or fails the test with the set-up error.
    static void SetUpPhone(pimconv::Phone& phone, const pimconv::PhoneOptions& options)
    {
        std::vector<std::string> warnings;
        pimconv::PhoneSetupError error;
        ASSERT_TRUE(phone.Setup(options, warnings, error)) << error.option << ": " << error.message;
    }
};

}  // namespace tooltest
