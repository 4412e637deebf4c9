// Phones for the tool's tests, set up from the shipped configuration and
// profiles. The process-wide model configuration and current model a Phone
// sets are put back as they were when the test ends.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pimconv/Phone.h"
#include "support/Files.h"
#include "support/PhoneScope.h"

namespace tooltest {

using testsupport::SourcePath;

inline pimconv::PhoneOptions ExamplePhone(const std::string& family, const std::string& model) {
    pimconv::PhoneOptions o;
    o.configPath = SourcePath("config/example.json");
    o.family = family;
    o.model = model;
    return o;
}

inline pimconv::PhoneOptions ProfilePhone(const std::string& profile, const std::string& family = "",
                                          const std::string& model = "") {
    pimconv::PhoneOptions o = ExamplePhone(family, model);
    o.profilePath = SourcePath("config/profiles/" + profile);
    return o;
}

class PhoneTest : public ::testing::Test {
protected:
    // Sets the phone up or fails the test with the set-up error.
    static void SetUpPhone(pimconv::Phone& phone, const pimconv::PhoneOptions& options) {
        std::vector<std::string> warnings;
        pimconv::PhoneSetupError error;
        ASSERT_TRUE(phone.Setup(options, warnings, error)) << error.option << ": " << error.message;
    }

private:
    // A phone set up here replaces the configuration and the current model.
    testsupport::SavedModelState m_saved;
};

}  // namespace tooltest
