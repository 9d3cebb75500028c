/*
 * Gives a label's object the ATK text interface, with the object's accessible name as its text.
 * Each call fetches the name afresh and widens it to one element per character, because ATK counts
 * offsets in characters and not in UTF-8 bytes. The piece queries hand that string to SpanAt to
 * find the character, word, sentence or line, and Utf8 turns the chosen range back into a string
 * for the caller. No state is kept between calls.
 */
#include "BridgeText.h"

#include "TextBoundaries.h"

#include <atk/atk.h>

#include <string>

namespace kit::bridge {

namespace {

// The text, as the object's name gives it, in characters.
std::u32string Characters(AtkText* text) {
    // Borrowed, and replaced by the next read of the name, so it is converted at once. A defunct
    // object has no name and is treated as empty text.
    const gchar* name = atk_object_get_name(ATK_OBJECT(text));
    if (name == nullptr)
        return {};
    glong count = 0;
    gunichar* wide = g_utf8_to_ucs4_fast(name, -1, &count);
    std::u32string characters(reinterpret_cast<char32_t*>(wide), (size_t)count);
    g_free(wide);
    return characters;
}

gchar* Utf8(const std::u32string& characters, int start, int end) {
    // Accepts any range. A negative end means the end of the text: for 5 characters, (2, -1) gives
    // characters 2 to 4. An end before the start gives an empty string: (4, 2) becomes (4, 4). The
    // result is newly allocated and the caller frees it.
    const int length = (int)characters.size();
    start = CLAMP(start, 0, length);
    end = end < 0 ? length : CLAMP(end, start, length);
    return g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(characters.data()) + start, end - start,
                          nullptr, nullptr, nullptr);
}

TextUnit UnitOf(AtkTextBoundary boundary) {
    switch (boundary) {
        case ATK_TEXT_BOUNDARY_CHAR:
            return TextUnit::Character;
        case ATK_TEXT_BOUNDARY_WORD_START:
            return TextUnit::WordStart;
        case ATK_TEXT_BOUNDARY_WORD_END:
            return TextUnit::WordEnd;
        case ATK_TEXT_BOUNDARY_SENTENCE_START:
            return TextUnit::SentenceStart;
        case ATK_TEXT_BOUNDARY_SENTENCE_END:
            return TextUnit::SentenceEnd;
        case ATK_TEXT_BOUNDARY_LINE_START:
            return TextUnit::LineStart;
        case ATK_TEXT_BOUNDARY_LINE_END:
            return TextUnit::LineEnd;
    }
    // For a value outside the enum, the smallest unit.
    return TextUnit::Character;
}

gchar* GetText(AtkText* text, gint start, gint end) {
    return Utf8(Characters(text), start, end);
}

gint GetCharacterCount(AtkText* text) {
    return (gint)Characters(text).size();
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
    const std::u32string characters = Characters(text);
    // 0 stands for no character, when the offset lies outside the text.
    return offset >= 0 && offset < (gint)characters.size() ? characters[offset] : 0;
}

// The piece at `offset`, or the one before or after it (`step` -1 or 1).
gchar* PieceNear(AtkText* text, gint offset, AtkTextBoundary boundary, int step, gint* start,
                 gint* end) {
    const std::u32string characters = Characters(text);
    const TextUnit unit = UnitOf(boundary);
    // The neighbours are found from this piece's edges. If it spans 6 to 11, the one before is
    // looked up at 5 and the one after at 11. Nothing comes before a piece that starts at 0, so
    // that answer is the empty span (0, 0).
    TextSpan span = SpanAt(characters, offset, unit);
    if (step < 0)
        span = span.start > 0 ? SpanAt(characters, span.start - 1, unit) : TextSpan{0, 0};
    else if (step > 0)
        span = SpanAt(characters, span.end, unit);
    *start = span.start;
    *end = span.end;
    return Utf8(characters, span.start, span.end);
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                       gint* end) {
    return PieceNear(text, offset, boundary, 0, start, end);
}

gchar* GetTextBeforeOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                           gint* end) {
    return PieceNear(text, offset, boundary, -1, start, end);
}

gchar* GetTextAfterOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                          gint* end) {
    return PieceNear(text, offset, boundary, 1, start, end);
}

// A message is read, not edited: the caret stays at its start, and nothing
// is selected.
gint GetCaretOffset(AtkText*) {
    return 0;
}

gint GetSelectionCount(AtkText*) {
    return 0;
}

gchar* GetSelection(AtkText*, gint, gint* start, gint* end) {
    *start = *end = 0;
    return nullptr;
}

// One run, the whole text, in the default look.
AtkAttributeSet* NoAttributes(AtkText* text, gint, gint* start, gint* end) {
    *start = 0;
    *end = GetCharacterCount(text);
    // A null set is an empty list: no attributes differ from the default. The run's bounds tell
    // the reader that it need not ask again further on.
    return nullptr;
}

}  // namespace

// Run by GObject when the class of the label type is set up. The entries for moving the caret and
// changing the selection are left unset, and ATK then answers FALSE for them.
void TextInit(gpointer iface, gpointer) {
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = GetText;
    text->get_character_count = GetCharacterCount;
    text->get_character_at_offset = GetCharacterAtOffset;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    text->get_text_at_offset = GetTextAtOffset;
    text->get_text_before_offset = GetTextBeforeOffset;
    text->get_text_after_offset = GetTextAfterOffset;
    G_GNUC_END_IGNORE_DEPRECATIONS
    text->get_caret_offset = GetCaretOffset;
    text->get_n_selections = GetSelectionCount;
    text->get_selection = GetSelection;
    text->get_run_attributes = NoAttributes;
}

}  // namespace kit::bridge
