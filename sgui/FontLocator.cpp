// Platform part of the toolkit: the default font's file. Windows takes Meiryo (Vista and later)
// or MS Gothic from the Windows font folder; other systems ask fontconfig for a face that
// covers Japanese.
#include "sgui/FontLocator.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace sgui {

#ifdef _WIN32

std::string findDefaultFontPath()
{
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    return std::string(folder) + "\\Fonts\\" +
           (version.dwMajorVersion > 5 ? "meiryo.ttc" : "msgothic.ttc");
}

#else

std::string findDefaultFontPath()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return std::string();
    std::string path;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        // fontconfig always answers with its best face; take it only when it covers Japanese.
        FcLangSet* covered = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
            FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(languages);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

#endif

} // namespace sgui
