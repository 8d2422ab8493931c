// Any bytes as an upload's content type (up to the first line end) and body (the rest): the
// first form part, when there is one, is a piece of the body, and a body built around a part
// with the game's client's own form gives that part back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "web/RecordUpload.h"

using namespace trenzel::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string contentType = input.substr(0, cut);
    const std::string body = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    if (const std::optional<FormPart> part = parseFormPart(contentType, body))
        if (part->content.size() > body.size() || body.find(part->content) == std::string::npos)
            std::abort();

    // The whole input as the file of an upload the way the game sends one; a boundary that the
    // content holds would cut it, so that case is left out.
    const std::string boundary = "aabbcc";
    if (input.find("--" + boundary) != std::string::npos)
        return 0;
    // (The game's client writes no line end before the closing delimiter.)
    const std::string form = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"data\"; filename=\"r.dat\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" + input + "--" + boundary + "--";
    const std::optional<FormPart> part = parseFormPart("multipart/form-data, boundary=" + boundary, form);
    if (!part || part->fieldName != "data" || part->fileName != "r.dat" || part->content != input)
        std::abort();
    return 0;
}
