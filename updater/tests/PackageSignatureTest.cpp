// Signatures of update packages.
#include "updater/PackageSignature.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A signature made with one key pair is checked against altered data, shortened data and another
// pair's public key; each change alone must make verification fail.
TEST(PackageSignature, OnlyTheExactBytesUnderTheRightKeyVerify)
{
    std::string publicKey, secretKey, otherPublic, otherSecret;
    ASSERT_TRUE(trenzel::makeKeyPair(publicKey, secretKey));
    ASSERT_TRUE(trenzel::makeKeyPair(otherPublic, otherSecret));
    EXPECT_EQ(publicKey.size(), 64u);
    EXPECT_EQ(secretKey.size(), 128u);
    EXPECT_TRUE(trenzel::isPublicKey(publicKey));
    // The secret key is valid hexadecimal too, so its 128 digits are refused for their length
    // alone.
    EXPECT_FALSE(trenzel::isPublicKey(secretKey));

    // The explicit length keeps the embedded NULs: 5 characters, 5 NULs and 7 more make 17 bytes.
    const std::string bytes("RPK 1\0\0\0\0\0package", 17);
    const std::string signature = trenzel::signPackage(secretKey, bytes.data(), bytes.size());
    ASSERT_EQ(signature.size(), 128u);
    EXPECT_TRUE(trenzel::verifyPackage(publicKey, signature, bytes.data(), bytes.size()));

    std::string changed = bytes;
    // Flips one bit within "package", past the NULs, so a check that stopped at the first NUL
    // would miss it.
    changed[12] ^= 1;
    EXPECT_FALSE(trenzel::verifyPackage(publicKey, signature, changed.data(), changed.size()));
    EXPECT_FALSE(trenzel::verifyPackage(publicKey, signature, bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(trenzel::verifyPackage(otherPublic, signature, bytes.data(), bytes.size()));
}

TEST(PackageSignature, MalformedKeysAndSignaturesAreRefused)
{
    std::string publicKey, secretKey;
    ASSERT_TRUE(trenzel::makeKeyPair(publicKey, secretKey));
    const std::string bytes = "data";
    const std::string signature = trenzel::signPackage(secretKey, bytes.data(), bytes.size());
    // In order: empty, one byte short, one byte long, then two of the right length with non-hex
    // letters at the start or a space in the middle.
    const std::string bad[] = {"", signature.substr(0, 126), signature + "00", "zz" + signature.substr(2),
                               signature.substr(0, 64) + " " + signature.substr(65)};
    for (const std::string& s : bad)
        EXPECT_FALSE(trenzel::verifyPackage(publicKey, s, bytes.data(), bytes.size())) << s;
    EXPECT_FALSE(trenzel::verifyPackage("", signature, bytes.data(), bytes.size()));
    EXPECT_FALSE(trenzel::verifyPackage(publicKey + "0", signature, bytes.data(), bytes.size()));
    // 127 digits here and a 64-digit public key below: both fail the length check, so the result
    // is empty.
    EXPECT_EQ(trenzel::signPackage(secretKey.substr(1), bytes.data(), bytes.size()), "");
    EXPECT_EQ(trenzel::signPackage(publicKey, bytes.data(), bytes.size()), "");
}

} // namespace
