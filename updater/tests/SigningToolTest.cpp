// The rpk tool's key and signing commands, whose output the updater checks packages with.
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "updater/PackageSignature.h"
#include "vesk/tests/RPKFixtures.h"
#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;

const std::string kRpk = TRENZEL_BINARY_DIR "/bin/rpk";

ProgramResult rpk(const std::string& args) { return runProgram(kRpk + " " + args); }

// Single quotes keep a path with spaces together as one shell argument.
std::string q(const std::string& s) { return "'" + s + "'"; }

// Runs the tool from key generation to signing, then verifies its output with the library the
// updater uses, so both must agree on the text format.
TEST(SigningTool, SignsPackagesWithAKeyPairOfItsOwn)
{
    TempDir t;
    ASSERT_EQ(rpk("keygen " + q(t / "public.key") + " " + q(t / "secret.key")).status, 0);
    std::string publicKey = readFile(t / "public.key");
    ASSERT_FALSE(publicKey.empty());
    // isPublicKey accepts exactly 64 digits, so a line end left in place would make it fail.
    publicKey.pop_back(); // the line end
    EXPECT_TRUE(trenzel::isPublicKey(publicKey));
    // The secret key must be readable and writable by its owner alone, mode 0600.
    EXPECT_EQ(fs::status(t / "secret.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const std::string package = header() + entry("a.txt", "abc");
    writeFile(t / "p.rpk", package);
    const ProgramResult signature = rpk("sign " + q(t / "secret.key") + " " + q(t / "p.rpk"));
    ASSERT_EQ(signature.status, 0);
    // 128 signature digits and the line end, which is cut off before verifying.
    ASSERT_EQ(signature.out.size(), 129u);
    EXPECT_EQ(signature.out.back(), '\n');
    EXPECT_TRUE(trenzel::verifyPackage(publicKey, signature.out.substr(0, 128), package.data(), package.size()));
}

TEST(SigningTool, KeygenNeverReplacesAKeyAndSignNeedsOne)
{
    TempDir t;
    writeFile(t / "secret.key", "precious");
    // An existing secret key stops keygen before it leaves a public key that would have no
    // matching secret.
    EXPECT_EQ(rpk("keygen " + q(t / "public.key") + " " + q(t / "secret.key")).status, 1);
    EXPECT_EQ(readFile(t / "secret.key"), "precious");
    EXPECT_FALSE(fs::exists(t / "public.key"));

    writeFile(t / "p.rpk", header());
    // The file still holds "precious", which is not a key; the next call names a file that does
    // not exist.
    EXPECT_EQ(rpk("sign " + q(t / "secret.key") + " " + q(t / "p.rpk")).status, 1);
    EXPECT_EQ(rpk("sign " + q(t / "none.key") + " " + q(t / "p.rpk")).status, 1);
    // A missing argument gives status 2, distinct from the 1 of a command that could not be
    // carried out.
    EXPECT_EQ(rpk("keygen " + q(t / "only-one.key")).status, 2);
}

} // namespace
