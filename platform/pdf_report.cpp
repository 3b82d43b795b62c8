// The PDF back end of report files: cairo's PDF surface, the monospaced
// font found by fontconfig and drawn through FreeType, the pages laid out
// as the print system's plain-text job lays them out.
#include "platform/pdf_report.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/cp437.h"
#include "platform/dos_errors.h"
#include "platform/paper_size.h"
#include "platform/print_job.h"

namespace platform {
namespace {

constexpr double points_per_inch = 72;
constexpr int normal_cpi = 10;
constexpr int condensed_cpi = 17;
constexpr int normal_lpi = 6;
constexpr double least_side_margin = 9;   // points: room for 80 columns on A4
constexpr double top_margin = 27;         // points, also at the bottom
const char font_family[] = "DejaVu Sans Mono";

struct surface_deleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context_deleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct face_deleter {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
struct pattern_deleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct options_deleter {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

using surface_ptr = std::unique_ptr<cairo_surface_t, surface_deleter>;
using context_ptr = std::unique_ptr<cairo_t, context_deleter>;
using face_ptr = std::unique_ptr<cairo_font_face_t, face_deleter>;
using pattern_ptr = std::unique_ptr<FcPattern, pattern_deleter>;
using options_ptr = std::unique_ptr<cairo_font_options_t, options_deleter>;

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

// The monospaced font, or none when fontconfig finds no monospaced face
// for it (a fallback of another spacing would break the columns).
face_ptr monospaced_font() {
    pattern_ptr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(font_family));
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    if (FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern) == FcFalse) return nullptr;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    pattern_ptr match(FcFontMatch(nullptr, pattern.get(), &result));
    int spacing = 0;
    FcChar8* file = nullptr;
    if (!match || FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing != FC_MONO || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    face_ptr face(cairo_ft_font_face_create_for_pattern(match.get()));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return face;
}

// Code page 437 text as UTF-8 for cairo; control codes are left out.
std::string utf8_of(const std::string& cp437) {
    std::string out;
    for (unsigned char c : cp437) {
        if (c >= 32) append_utf8(cp437_to_unicode(c), &out);
    }
    return out;
}

// Number of characters (code points) of a UTF-8 line.
std::size_t columns_of(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::vector<std::vector<std::string>> pages_of(const std::string& text) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : text) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c == '\n') {
            pages.back().push_back(line);
            line.clear();
        } else {
            line += c == '\t' ? ' ' : c;  // a tab takes one column, as on the page
        }
    }
    return pages;
}

// Where the characters stand on the sheet.
struct page_grid {
    double pitch;        // points from one column to the next
    double leading;      // points from one line to the next
    double left;         // x of column 0
    double first_line;   // baseline of line 0
    double font_width;   // the font's size across and up: condensed print
    double font_height;  // narrows the characters, as a printer's does
};

std::string iso_date(const dos_date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00", date.year, date.month, date.day);
    return text;
}

class pdf_writer {
public:
    explicit pdf_writer(std::string* out) : out_(out) {}

    bool open(const pdf_report& report) {
        paper_ = system_paper_size();
        surface_.reset(cairo_pdf_surface_create_for_stream(append_bytes, out_, paper_.width,
                                                           paper_.height));
        if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return false;
        const std::string date = iso_date(report.date);
        const std::string title = utf8_of(report.title);
        const std::string subject = utf8_of(report.subject);
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "tovreprt");
        // Without these cairo writes the moment of the run.
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
        context_.reset(cairo_create(surface_.get()));
        face_ = monospaced_font();
        if (!face_ || cairo_status(context_.get()) != CAIRO_STATUS_SUCCESS) return false;
        cairo_set_font_face(context_.get(), face_.get());
        // Unhinted metrics, so that every character advances the same.
        options_ptr options(cairo_font_options_create());
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(context_.get(), options.get());
        cairo_set_font_size(context_.get(), 1);
        cairo_text_extents_t m{};
        cairo_text_extents(context_.get(), "M", &m);
        cairo_font_extents_t f{};
        cairo_font_extents(context_.get(), &f);
        advance_ = m.x_advance;
        ascent_ = f.ascent;
        return advance_ > 0 && cairo_status(context_.get()) == CAIRO_STATUS_SUCCESS;
    }

    // The grid of a job: its characters per inch, shrunk only when the
    // widest line would not fit between the least margins; its lines
    // spaced at 6 a inch, closer when the longest page needs it; the block
    // centred across the sheet on whole columns.
    page_grid grid(const plain_text_job& job, std::size_t widest) const {
        page_grid g{};
        const double usable_width = paper_.width - 2 * least_side_margin;
        g.pitch = points_per_inch / (job.condensed ? condensed_cpi : normal_cpi);
        if (static_cast<double>(widest) * g.pitch > usable_width) {
            g.pitch = usable_width / static_cast<double>(widest);
        }
        const double sheet_columns = std::floor(paper_.width / g.pitch);
        const double spare = std::max(0.0, sheet_columns - static_cast<double>(widest));
        g.left = std::floor(spare / 2) * g.pitch;
        g.leading = points_per_inch / normal_lpi;
        const double usable_height = paper_.height - 2 * top_margin;
        if (job.longest_page > 0 && job.longest_page * g.leading > usable_height) {
            g.leading = usable_height / job.longest_page;
        }
        g.font_width = g.pitch / advance_;
        // As high as characters of normal print, but never higher than a
        // line.
        g.font_height = std::min(std::max(g.font_width, points_per_inch / normal_cpi / advance_),
                                 g.leading);
        g.first_line = top_margin + ascent_ * g.font_height;
        return g;
    }

    void text_at(const page_grid& g, double x, double baseline, const std::string& utf8) {
        cairo_matrix_t size{};
        cairo_matrix_init_scale(&size, g.font_width, g.font_height);
        cairo_set_font_matrix(context_.get(), &size);
        cairo_move_to(context_.get(), x, baseline);
        cairo_show_text(context_.get(), utf8.c_str());
    }

    void page(const page_grid& g, const std::vector<std::string>& lines) {
        cairo_set_source_rgb(context_.get(), 0, 0, 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find_first_not_of(' ') == std::string::npos) continue;
            text_at(g, g.left, g.first_line + static_cast<double>(i) * g.leading, lines[i]);
        }
        cairo_show_page(context_.get());
    }

    void chart(const page_grid& page, const pdf_bar_chart& chart);

    bool finish() {
        cairo_status_t status = cairo_status(context_.get());
        context_.reset();
        cairo_surface_finish(surface_.get());
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_.get());
        surface_.reset();
        return status == CAIRO_STATUS_SUCCESS;
    }

    double text_width(const page_grid& g, const std::string& utf8) const {
        return static_cast<double>(columns_of(utf8)) * g.pitch;
    }

private:
    std::string* out_;
    paper_size paper_{};
    surface_ptr surface_;
    context_ptr context_;
    face_ptr face_;
    double advance_ = 0;  // of one character at size 1
    double ascent_ = 0;
};

// The chart below the heading lines: a frame with a line at every tenth
// of the scale, the scale's figures to its left, the bars, each bar's value
// above it ("-" where there is none) and its label under it.
void pdf_writer::chart(const page_grid& g, const pdf_bar_chart& chart) {
    cairo_t* cr = context_.get();
    cairo_set_source_rgb(cr, 0, 0, 0);
    double y = g.first_line;
    for (const std::string& line : chart.heading) {
        text_at(g, g.left, y, utf8_of(line));
        y += g.leading;
    }
    y += g.leading;
    text_at(g, g.left, y, utf8_of(chart.caption));
    const double left = g.left + 5 * g.pitch;
    const double right = paper_.width - g.left - 2 * g.pitch;
    const double top = y + 2 * g.leading;
    const double bottom = paper_.height - top_margin - 4 * g.leading;
    const double height = bottom - top;
    cairo_set_line_width(cr, 0.5);
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const double ty = bottom - height * tenth / 10;
        cairo_set_source_rgb(cr, tenth == 0 ? 0 : 0.75, tenth == 0 ? 0 : 0.75, tenth == 0 ? 0 : 0.75);
        cairo_move_to(cr, left, ty);
        cairo_line_to(cr, right, ty);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        const std::string figure = std::to_string(tenth * 10);
        text_at(g, left - g.pitch - text_width(g, figure), ty + g.font_height / 3, figure);
    }
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left, bottom);
    cairo_stroke(cr);
    const double slot = chart.bars.empty() ? 0 : (right - left) / static_cast<double>(chart.bars.size());
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const pdf_bar& bar = chart.bars[i];
        const double centre = left + slot * (static_cast<double>(i) + 0.5);
        const int value = std::min(bar.value, 100);
        const double bar_top = bottom - height * std::max(value, 0) / 100;
        if (value >= 0) {
            cairo_set_source_rgb(cr, 0.16, 0.32, 0.62);
            cairo_rectangle(cr, centre - slot * 0.3, bar_top, slot * 0.6, bottom - bar_top);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        const std::string figure = value >= 0 ? std::to_string(value) : "-";
        text_at(g, centre - text_width(g, figure) / 2, bar_top - g.leading / 3, figure);
        const std::string label = utf8_of(bar.label);
        text_at(g, centre - text_width(g, label) / 2, bottom + g.leading, label);
    }
    const std::string axis = utf8_of(chart.axis_label);
    text_at(g, left + (right - left - text_width(g, axis)) / 2, bottom + 2.5 * g.leading, axis);
    cairo_show_page(cr);
}

}  // namespace

int render_pdf(const pdf_report& report, std::string* pdf) {
    pdf->clear();
    try {
        const plain_text_job job = make_plain_text_job(report.printer_bytes);
        const std::vector<std::vector<std::string>> pages = pages_of(job.text);
        std::size_t widest = 80;  // the printer's line, as every report's page is laid out
        for (const auto& page : pages) {
            for (const std::string& line : page) widest = std::max(widest, columns_of(line));
        }
        pdf_writer writer(pdf);
        if (!writer.open(report)) {
            writer.finish();
            return dos_general_failure;
        }
        const page_grid grid = writer.grid(job, widest);
        for (const auto& page : pages) writer.page(grid, page);
        if (report.chart != nullptr) {
            plain_text_job chart_job = job;
            chart_job.condensed = false;
            writer.chart(writer.grid(chart_job, 80), *report.chart);
        }
        if (!writer.finish()) return dos_general_failure;
    } catch (const std::bad_alloc&) {
        return dos_general_failure;
    }
    return dos_ok;
}

}  // namespace platform

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOV_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TOV_LEAK_CHECKED 1
#endif
#ifdef TOV_LEAK_CHECKED
// fontconfig loses a few bytes of its own while it reads the system's
// configuration, once a process; the leak checker of the sanitizer builds
// is told so, in every program that makes PDFs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
