// The version resource of the built DLL, read back through the system's version API
// the way Explorer's properties page and installers read it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class VersionResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(SLAMFORGE_MODULE_PATH, &ignored);
        ASSERT_GT(size, 0u) << "no version resource in " << SLAMFORGE_MODULE_PATH << " (error " << GetLastError() << ")";
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(SLAMFORGE_MODULE_PATH, 0, size, block_.data()));
    }

    // The value at `path` inside the resource, or null when there is none.
    const void* Query(const std::string& path, UINT* length = nullptr)
    {
        void* value = nullptr;
        UINT valueLength = 0;
        if (!VerQueryValueA(block_.data(), path.c_str(), &value, &valueLength)) return nullptr;
        if (length != nullptr) *length = valueLength;
        return value;
    }

    std::vector<char> block_;
};

constexpr DWORD kVersionHigh = MAKELONG(0, 1); // 1.0
constexpr DWORD kVersionLow = MAKELONG(105, 0); // .0.105

TEST_F(VersionResource, FixedPartNamesVersion1_0_0_105ForFileAndProduct)
{
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query("\\", &length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, kVersionHigh);
    EXPECT_EQ(fixed->dwFileVersionLS, kVersionLow);
    EXPECT_EQ(fixed->dwProductVersionMS, kVersionHigh);
    EXPECT_EQ(fixed->dwProductVersionLS, kVersionLow);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "neither a debug, pre-release nor patched build";
}

// The one string table, U.S. English in Unicode, and what it holds.
TEST_F(VersionResource, StringsNameTheVersionAndTheFileAndNoCompanyOrProduct)
{
    struct Translation {
        WORD language;
        WORD codePage;
    };
    UINT length = 0;
    const auto* translations = static_cast<const Translation*>(Query("\\VarFileInfo\\Translation", &length));
    ASSERT_NE(translations, nullptr);
    ASSERT_EQ(length, sizeof(Translation));
    EXPECT_EQ(translations->language, 0x0409);
    EXPECT_EQ(translations->codePage, 1200);

    struct Expected {
        const char* name;
        const char* value; // null: the entry must be absent or empty
    };
    const Expected cases[] = {
        {"FileVersion", "1.0.0.105"},
        {"ProductVersion", "1.0.0.105"},
        {"InternalName", "SlamforgePlugin.dll"},
        {"OriginalFilename", "SlamforgePlugin.dll"},
        {"CompanyName", nullptr},
        {"ProductName", nullptr},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.name);
        UINT valueLength = 0;
        const auto* value =
            static_cast<const char*>(Query(std::string("\\StringFileInfo\\040904B0\\") + expected.name, &valueLength));
        if (expected.value == nullptr) {
            EXPECT_TRUE(value == nullptr || valueLength == 0 || value[0] == '\0') << value;
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_STREQ(value, expected.value);
        }
    }
}

} // namespace
