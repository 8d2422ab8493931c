#include "updater/Updater.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "updater/PackageSignature.h"
#include "vesk/FileSystem.h"
#include "vesk/HTTPRequest.h"
#include "vesk/RPKExtracter.h"
#include "vesk/bstream.h"

namespace trenzel {

const char* const Updater::servicePath = "/trenzel/r/update/";
const char* const Updater::failureText =
    "アップデートに失敗しました。ダウンロードに失敗したと思われます。\r\n"
    "何度もこのメッセージが出る場合、サーバー側に問題が出ていると思われます。しばらくお待ちください。";

namespace {

// The package's file name in the installation directory: its last path component, or "" when
// that could not name a file of its own there.
std::string localPackageName(const std::string& listed)
{
    const std::size_t slash = listed.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? listed : listed.substr(slash + 1);
    if (name == "." || !vesk::isSafeMemberName(name))
        return {};
    return name;
}

// Archives carry no file modes; the programs a package brings must be runnable.
void makeRunnableIfProgram(const std::string& directory, const std::string& name)
{
    for (const char* base : {"trenzel", "updater", "trenzel_config"}) {
        const std::string program = vesk::programName(base);
        if (name == program || name == program + ".tmp") {
            namespace fs = std::filesystem;
            std::error_code ignored;
            fs::permissions(directory + name,
                            fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add, ignored);
        }
    }
}

} // namespace

Updater::Updater(IUpdaterSystem& system, std::string publicKeyHex, std::string directory, int version)
    : system_(system), publicKey_(std::move(publicKeyHex)), directory_(std::move(directory)), current_(version)
{
}

std::string Updater::versionText(int version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", version / 100.0 + 0.001);
    return text;
}

int Updater::run()
{
    waitForPrograms();
    try {
        update();
    } catch (const std::exception& e) {
        system_.messageBox(e.what(), "error", vesk::MessageKind::Ok);
        return 1;
    }
    system_.startProgram(directory_ + vesk::programName("trenzel"));
    return 0;
}

void Updater::waitForPrograms()
{
    while (system_.isRunningHere(vesk::programName("trenzel")) ||
           system_.isRunningHere(vesk::programName("trenzel_config")))
        system_.sleepMilliseconds(100);
}

void Updater::update()
{
    vesk::HTTPRequest list;
    if (!system_.get(servicePath, list))
        return; // no list, no update: the game starts anyway

    std::vector<UpdateEntry> found;
    for (UpdateEntry& entry : parseVersionList(list.bodyText())) {
        if (entry.version <= current_)
            continue;
        system_.print("version " + versionText(entry.version) + " found\n");
        found.push_back(std::move(entry));
    }

    for (const UpdateEntry& entry : found) {
        if (!system_.askYesNo("version " + versionText(entry.version) + " へのアップデートを行いますか？", "update"))
            break; // later versions build on this one: none of them is offered
        apply(entry);
    }

    if (found.empty())
        system_.messageBox("既に最新の状態です。", "update", vesk::MessageKind::Information);
    else if (current_ == found.back().version)
        system_.messageBox("アップデート完了。", "update", vesk::MessageKind::Information);
}

// Only a package whose signature matches the built-in key is written or unpacked: the files
// it brings are run. A missing or wrong signature counts as a failed download.
void Updater::apply(const UpdateEntry& entry)
{
    system_.print("downloading: " + entry.fileName + "\n");
    const std::string local = localPackageName(entry.fileName);
    std::string bytes;
    bool saved = false;
    vesk::HTTPRequest request;
    if (!local.empty() && system_.get(servicePath + entry.fileName, request)) {
        bytes = request.bodyText();
        saved = verifyPackage(publicKey_, entry.signature, bytes.data(), bytes.size()) &&
                vesk::replaceFile(directory_ + local, bytes);
    }

    system_.print("extracting: " + entry.fileName + "\n");
    // The members come from the checked bytes in memory, not from a file that could have
    // changed since.
    const int written = saved ? unpack(bytes) : 0;
    if (saved)
        vesk::removePath(directory_ + local);
    if (written == 0)
        throw std::runtime_error(failureText);

    current_ = entry.version;
    system_.print("version " + versionText(entry.version) + " complete\n\n");
}

int Updater::unpack(const std::string& bytes)
{
    vesk::bbuffer stream;
    stream.vector().assign(bytes.begin(), bytes.end());
    vesk::RPKExtracter reader(stream);
    int written = 0;
    for (int i = 0; i < reader.getFileCount(); ++i) {
        const std::string name = reader.getFileName(i);
        if (i > 0 && name == reader.getFileName(i - 1))
            continue; // the later entry of that name was written already
        // Names that would lead outside the directory are refused here.
        if (!reader.extractToFile(name, directory_))
            continue;
        makeRunnableIfProgram(directory_, name);
        system_.print("  " + name + "\n");
        ++written;
    }
    return written;
}

} // namespace trenzel
