/*
 * Turns one line of UTF-16 text into placed glyphs and a left and right edge for each text unit.
 * LayOutText decodes the text to code points, gives each an embedding level, a script and a face
 * slot, and cuts runs wherever one of the three changes. The runs are put in visual order and
 * shaped one by one with HarfBuzz, while a pen in 26.6 fixed point moves from left to right across
 * the whole line. SpreadClusters maps the shaped glyphs back to characters, and the last step maps
 * code points back to UTF-16 units. Run bounds and clusters are code point indices, not text
 * units.
 */
#include "platform/gdi/text_layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "platform/gdi/face_catalog.h"
#include "platform/gdi/font_object.h"

namespace platform::gdi {
namespace {

// A stretch of code points [start, end) of one embedding level, script and face slot.
struct Run {
    // An odd level means right-to-left, an even one left-to-right.
    int start = 0;
    int end = 0;
    int level = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    int slot = 0;
};

// Plain text output neither kerns nor ligates the scripts it does not shape.
const hb_feature_t kPlainFeatures[] = {
    {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

// Tells the scripts whose letters can be drawn one by one from those that need full shaping.
// Scripts not listed, such as Arabic, Hebrew and Thai, keep the shaper's default features and may
// get a language.
bool IsPlainScript(hb_script_t script) {
    switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_BOPOMOFO: return true;
    default: return false;
    }
}

bool IsMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
    }
}

// Joiners, direction marks and variation selectors: shaping hides them in any face.
bool IsInvisibleControl(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

// 26.6 to whole pixels, halves up.
int Round(int value) { return (value + 32) >> 6; }

// Code points of UTF-16 text and the unit each begins at; surrogate pairs joined, a lone
// surrogate stands for itself.
void Decode(const char16_t* text, int length, std::vector<std::uint32_t>* points, std::vector<int>* units) {
    // units holds the index where each code point starts, so a pair leaves a gap of 2 to the next
    // entry. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The check on i + 1
    // keeps a high surrogate at the end of the text from reading past it.
    for (int i = 0; i < length; ++i) {
        units->push_back(i);
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        points->push_back(c);
    }
}

// Embedding levels of the line (rules up to L1); all at the paragraph's level when no
// character asks for another direction.
std::vector<FriBidiLevel> Levels(const std::vector<std::uint32_t>& points, bool rightToLeft) {
    const FriBidiLevel base = rightToLeft ? 1 : 0;
    const int count = static_cast<int>(points.size());
    std::vector<FriBidiLevel> levels(points.size(), base);
    std::vector<FriBidiCharType> types(points.size());
    const FriBidiChar* chars = points.data();
    fribidi_get_bidi_types(chars, count, types.data());
    // Left-to-right text with no right-to-left, Arabic or explicit direction character keeps level
    // 0 throughout, so the full algorithm is skipped for it. A right-to-left paragraph always
    // needs it, since Latin words and numbers get higher levels there.
    const bool mixed = rightToLeft || std::any_of(types.begin(), types.end(), [](FriBidiCharType type) {
                           return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) ||
                                  FRIBIDI_IS_ISOLATE(type);
                       });
    if (!mixed) {
        return levels;
    }
    std::vector<FriBidiBracketType> brackets(points.size());
    fribidi_get_bracket_types(chars, count, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // A result of 0 means failure; the levels may then be partly written, so they are all set back
    // to the base level.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), base);
        return levels;
    }
    // Separators and the white space before them and at the line's end go back to the
    // paragraph's level.
    bool trailing = true;
    // Walks backwards so that white space is recognised by what follows it. A tab between two
    // Hebrew words in a left-to-right line takes level 1 from its neighbours; it is put back to 0
    // here, so the words on either side are not swapped across it.
    for (int i = count - 1; i >= 0; --i) {
        const FriBidiCharType type = types[static_cast<std::size_t>(i)];
        if (FRIBIDI_IS_SEPARATOR(type)) {
            levels[static_cast<std::size_t>(i)] = base;
            trailing = true;
        } else if (trailing &&
                   (type == FRIBIDI_TYPE_WS || FRIBIDI_IS_EXPLICIT_OR_BN(type) || FRIBIDI_IS_ISOLATE(type))) {
            levels[static_cast<std::size_t>(i)] = base;
        } else {
            trailing = false;
        }
    }
    return levels;
}

// The script of every code point; common and inherited characters take the script of
// the text around them.
std::vector<hb_script_t> Scripts(const std::vector<std::uint32_t>& points) {
    // One pass in reading order: characters without a script of their own copy the last real
    // script seen. In "(ab)" the closing bracket becomes Latin from the letters before it, and the
    // opening one is filled in once the "a" is reached. This keeps punctuation from splitting a
    // word into several runs.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(points.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, points[i]);
        if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) {
            scripts[i] = current;
            continue;
        }
        if (current == HB_SCRIPT_INVALID) {
            // Everything before the first real script was marked invalid so far and now takes that
            // script.
            std::fill(scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(i), script);
        }
        current = script;
        scripts[i] = script;
    }
    // Digits or punctuation alone never set a script. They become common, so no invalid script
    // reaches the shaper.
    if (current == HB_SCRIPT_INVALID) {
        std::fill(scripts.begin(), scripts.end(), HB_SCRIPT_COMMON);
    }
    return scripts;
}

// The face slot of every code point; marks and invisible controls stay in the face of
// the character they belong to when it has them.
std::vector<int> Slots(FontObject& font, const std::vector<std::uint32_t>& points) {
    std::vector<int> slots(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint32_t c = points[i];
        // A mark in another face than its base would start a new run, and the shaper could then
        // not place it on the base. Controls follow without asking the face, because they leave no
        // visible glyph. The first character has nothing before it and is looked up.
        if (i > 0 && (IsInvisibleControl(c) || (IsMark(c) && font.SlotHas(slots[i - 1], c)))) {
            slots[i] = slots[i - 1];
            continue;
        }
        // The glyph index is not used; shaping chooses the glyphs later, and only the slot matters
        // here.
        unsigned index = 0;
        slots[i] = font.SlotFor(c, &index);
    }
    return slots;
}

// The three vectors have one entry per code point and equal length. The runs come out in reading
// order, without gaps or overlaps, and none is empty.
std::vector<Run> CutRuns(const std::vector<FriBidiLevel>& levels, const std::vector<hb_script_t>& scripts,
                         const std::vector<int>& slots) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (runs.empty() || runs.back().level != levels[i] || runs.back().script != scripts[i] ||
            runs.back().slot != slots[i]) {
            // The run starts empty and is extended below to include the current code point, as an
            // existing run is.
            runs.push_back(Run{static_cast<int>(i), static_cast<int>(i), levels[i], scripts[i], slots[i]});
        }
        runs.back().end = static_cast<int>(i) + 1;
    }
    return runs;
}

// Runs in visual order: from the highest level down to the lowest odd one, every
// sequence of runs at that level or higher is reversed.
std::vector<std::size_t> VisualOrder(const std::vector<Run>& runs) {
    std::vector<std::size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    int highest = 0;
    // Stays at 255 when no run is right-to-left. The loop below then does not run, and the order
    // remains that of the text.
    int lowestOdd = 255;
    for (const Run& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level % 2 == 1) {
            lowestOdd = std::min(lowestOdd, run.level);
        }
    }
    // Runs with levels 0, 1, 2, 1, 0 show the effect: at level 2 a single run is reversed in
    // place, and at level 1 the middle three are, which gives the order 0, 3, 2, 1, 4. Glyphs
    // inside a run need no reversal, since HarfBuzz already returns right-to-left runs from left
    // to right.
    for (int level = highest; level >= lowestOdd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            if (runs[order[i]].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && runs[order[j]].level >= level) {
                ++j;
            }
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

// One buffer per thread, reused by each run and freed when the thread ends. Glyph arrays taken
// from it are valid only until it is next filled.
hb_buffer_t* ShapingBuffer() {
    struct Holder {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Holder() { hb_buffer_destroy(buffer); }
    };
    thread_local Holder holder;
    return holder.buffer;
}

// Shapes one run and leaves the glyphs in the buffer, in visual order.
void Shape(FontObject& font, const std::vector<std::uint32_t>& points, const Run& run, hb_buffer_t* buffer) {
    // Clearing is required: the buffer still holds the glyphs of the previous run, and its script
    // and language must not carry over to this one.
    hb_buffer_clear_contents(buffer);
    // The whole line is passed with the run as a window into it. The shaper then sees the
    // neighbouring characters, so Arabic letters join correctly across a run boundary, and cluster
    // values are indices into points rather than into the run.
    hb_buffer_add_utf32(buffer, points.data(), static_cast<int>(points.size()), static_cast<unsigned>(run.start),
                        run.end - run.start);
    hb_buffer_set_direction(buffer, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    const bool plain = IsPlainScript(run.script);
    const char* language = CharsetLanguage(font.GetLogFont().lfCharSet);
    // The charset's language selects regional forms in a face, which matters only for scripts that
    // are really shaped.
    if (!plain && language[0] != '\0') {
        hb_buffer_set_language(buffer, hb_language_from_string(language, -1));
    }
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    // Only the runs at the ends of the text are marked as its beginning or end; the others have
    // text beside them.
    flags |= run.start == 0 ? HB_BUFFER_FLAG_BOT : 0;
    flags |= run.end == static_cast<int>(points.size()) ? HB_BUFFER_FLAG_EOT : 0;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(font.GetShapingFont(run.slot), buffer, plain ? kPlainFeatures : nullptr,
             plain ? static_cast<unsigned>(std::size(kPlainFeatures)) : 0);
}

// Gives the code points of the shaped run their extents: each cluster's width is shared
// by its characters other than marks; marks take no width. Pen positions are 26.6.
void SpreadClusters(const std::vector<std::uint32_t>& points, const Run& run, const hb_glyph_info_t* infos,
                    const hb_glyph_position_t* positions, unsigned count, int pen, std::vector<CharExtent>* extents,
                    std::vector<bool>* covered) {
    struct Span {
        int cluster;
        int x0;
        int x1;
    };
    std::vector<Span> spans;
    std::vector<int> starts;
    // Consecutive glyphs with the same cluster form one span, from the pen before the first to the
    // pen after the last.
    for (unsigned g = 0; g < count; ++g) {
        const int cluster = static_cast<int>(infos[g].cluster);
        if (spans.empty() || spans.back().cluster != cluster) {
            spans.push_back(Span{cluster, pen, pen});
            starts.push_back(cluster);
        }
        pen += positions[g].x_advance;
        spans.back().x1 = pen;
    }
    // Clusters descend in a right-to-left run, so they are sorted before the search for the next
    // start.
    std::sort(starts.begin(), starts.end());
    const bool rightToLeft = run.level % 2 == 1;
    for (const Span& span : spans) {
        // The characters of a cluster reach up to the next higher start, or to the end of the run
        // for the last one. With starts 0, 2, 3 and run.end 5, cluster 0 covers characters 0 and
        // 1, and cluster 3 covers 3 and 4.
        auto next = std::upper_bound(starts.begin(), starts.end(), span.cluster);
        const int end = next != starts.end() ? *next : run.end;
        int bases = 0;
        for (int i = span.cluster; i < end; ++i) {
            bases += IsMark(points[static_cast<std::size_t>(i)]) ? 0 : 1;
        }
        // A cluster made of marks alone has no base to carry its width, so its marks are counted
        // as bases and share it.
        const bool allMarks = bases == 0;
        bases = allMarks ? end - span.cluster : bases;
        const int width = span.x1 - span.x0;
        int done = 0;
        for (int i = span.cluster; i < end; ++i) {
            const bool base = allMarks || !IsMark(points[static_cast<std::size_t>(i)]);
            // Each edge is worked out from the whole width, so one character ends exactly where
            // the next begins and no remainder is lost: width 100 over 3 bases gives edges 0, 33,
            // 66 and 100. For a mark, done does not change, so from equals to and its extent is
            // empty.
            const int from = width * done / std::max(bases, 1);
            done += base ? 1 : 0;
            const int to = width * done / std::max(bases, 1);
            CharExtent& extent = (*extents)[static_cast<std::size_t>(i)];
            extent.rightToLeft = rightToLeft;
            // In right-to-left text the first character lies furthest right, so offsets are taken
            // from x1. A lam-alef ligature from 0 to 640 gives lam the pixels 5 to 10 and alef 0
            // to 5.
            extent.left = Round(rightToLeft ? span.x1 - to : span.x0 + from);
            extent.right = Round(rightToLeft ? span.x1 - from : span.x0 + to);
            (*covered)[static_cast<std::size_t>(i)] = true;
        }
    }
}

} // namespace

void LayOutText(FontObject& font, const char16_t* text, int length, bool rightToLeft, TextLayout* layout) {
    *layout = TextLayout();
    if (text == nullptr || length <= 0 || !font.IsValid()) {
        return;
    }
    std::vector<std::uint32_t> points;
    std::vector<int> units;
    Decode(text, length, &points, &units);
    // Each of the three analyses returns one value per code point, which CutRuns relies on.
    const std::vector<Run> runs = CutRuns(Levels(points, rightToLeft), Scripts(points), Slots(font, points));

    std::vector<CharExtent> extents(points.size());
    std::vector<bool> covered(points.size(), false);
    hb_buffer_t* buffer = ShapingBuffer();
    int pen = 0;
    for (std::size_t index : VisualOrder(runs)) {
        const Run& run = runs[index];
        Shape(font, points, run, buffer);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // Receives the pen by value and has to run before the loop below moves it, so that
        // characters and glyphs start from the same place.
        SpreadClusters(points, run, infos, positions, count, pen, &extents, &covered);
        for (unsigned g = 0; g < count; ++g) {
            PlacedGlyph placed;
            // The layout keeps only a pointer, so it can be drawn only while the font's glyph
            // exists.
            placed.glyph = &font.GetGlyphAt(run.slot, infos[g].codepoint);
            placed.slot = run.slot;
            placed.glyphIndex = infos[g].codepoint;
            // The pen itself is not rounded, only each position taken from it, so errors do not
            // add up. With an advance of 464 (7.25 pixels) four glyphs end at 1856, which is 29
            // pixels, where rounded advances would give 28.
            placed.x = Round(pen + positions[g].x_offset);
            placed.y = Round(positions[g].y_offset);
            layout->glyphs.push_back(placed);
            pen += positions[g].x_advance;
        }
    }
    layout->width = Round(pen);

    // A character shaping dropped sits where the one before it ends.
    layout->extents.resize(static_cast<std::size_t>(length));
    CharExtent previous;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!covered[i]) {
            // The end of a right-to-left character is its left edge. The dropped character gets an
            // empty extent there and keeps the direction.
            const int edge = previous.rightToLeft ? previous.left : previous.right;
            extents[i] = CharExtent{edge, edge, previous.rightToLeft};
        }
        previous = extents[i];
        const std::size_t unit = static_cast<std::size_t>(units[i]);
        layout->extents[unit] = extents[i];
        // When the code point took two units, the second unit gets the same extent, so a caller
        // can look up either half of a surrogate pair. A gap to the next start, or a unit left
        // over after the last code point, shows that it was a pair.
        if (unit + 1 < layout->extents.size() && (i + 1 == points.size() || units[i + 1] > units[i] + 1)) {
            layout->extents[unit + 1] = extents[i];
        }
    }
}

} // namespace platform::gdi
