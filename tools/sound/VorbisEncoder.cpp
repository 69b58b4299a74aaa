/*
 * Compresses mono float samples into an Ogg Vorbis file, writing pages as they fill. libvorbis
 * cuts the samples into blocks, the bitrate manager turns analysed blocks into packets, and libogg
 * gathers packets into pages for writePage. Setup runs from info to dsp to block, and the headers
 * go out before any audio. A failed write does not stop the encoding; it is remembered and
 * reported at the end.
 */
#include "tools/sound/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>

namespace sound {

namespace {

bool writePage(const ogg_page& page, std::FILE* out) {
    return std::fwrite(page.header, 1, page.header_len, out) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, out) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool VorbisEncoder::encode(const std::vector<float>& samples, int sampleRate, double quality,
                           const std::string& file, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&info);
        std::fclose(out);
        error = "vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "bubble asset pipeline");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x42554242);  // fixed serial: identical input gives identical files

    bool ok = true;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out on a partly filled page, so audio starts on a fresh one, as
    // Vorbis in Ogg requires. writePage stands left of && so that later pages are still attempted
    // after a failure.
    while (ogg_stream_flush(&stream, &page) != 0)
        ok = writePage(page, out) && ok;

    const size_t chunk = 1024;
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 2500 samples go in as 1024, 1024 and 452; the fourth pass gets n == 0 and signals the
        // end.
        size_t n = std::min(chunk, samples.size() - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + done, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    ok = writePage(page, out) && ok;
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        // Guarantees that the loop ends once input is used up, even if no end-of-stream page was
        // seen.
        if (n == 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0)
                ok = writePage(page, out) && ok;
            finished = true;
        }
    }
    // block depends on dsp and dsp on info, so they are released in reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose writes out buffered bytes, so a full disk may show only here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        error = "write error on " + file;
    return ok;
}

}  // namespace sound
