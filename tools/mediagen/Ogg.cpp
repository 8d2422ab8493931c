/*
 * Encodes two channels of samples to Vorbis and writes them to disk as Ogg pages. Samples go
 * through the encoder in chunks; finished blocks become packets, packets are gathered into pages,
 * and pages go to the file. The three header packets must come first, and the loop runs until the
 * page marked as the last has been written. Write errors are remembered and thrown only after
 * everything has been released.
 */
#include "tools/mediagen/Ogg.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <stdexcept>

namespace trenzel::mediagen {

namespace {

bool writePage(std::FILE* f, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

} // namespace

void writeOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int serial, const std::string& title)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("writeOgg(): cannot open " + path);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, 44100, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        throw std::runtime_error("writeOgg(): cannot set up the encoder");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "trenzel");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    bool ok = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces the headers out even if a page is not full, because Vorbis audio has to
    // start on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) ok = writePage(f, page) && ok;

    const size_t total = left.size();
    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // Only left sets the length, so right must be at least as long. 10000 samples go in as
        // 4096, 4096 and 1808, followed by an empty round.
        size_t n = total - pos < chunk ? total - pos : chunk;
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended; it then marks the
            // final packet, which sets eos below and ends the loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = left[pos + i];
                buffer[1][i] = right[pos + i];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    // The write stands before ok so that it still runs after an earlier failure.
                    ok = writePage(f, page) && ok;
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing flushes buffered data and can fail itself, so its result counts too.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("writeOgg(): cannot write " + path);
}

} // namespace trenzel::mediagen
