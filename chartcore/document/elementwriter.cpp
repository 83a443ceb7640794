/*
 * Gives typed values their text form and hands them to the virtual Text, so the form is the same
 * whichever writer receives them. DomWriter appends at the node that its Open and Close move.
 */
#include "chartcore/document/elementwriter.h"

#include "chartcore/document/xmlfields.h"
#include "utilkit/textformat.h"

namespace velmarik::docxml {

void ElementWriter::Int(const char* name, long long value) { Text(name, textformat::FormatInt(value)); }

void ElementWriter::Bool(const char* name, bool value) { Text(name, value ? "True" : "False"); }

void ElementWriter::Float(const char* name, float value) { Text(name, textformat::FormatGeneral(value)); }

void ElementWriter::Time(const char* name, DateTime value) {
    // Every timetable entry holds one: formatted in a buffer kept for it rather than a new string.
    valueText_.clear();
    // The text is passed on as a view into valueText_, which the next Time overwrites; a Text
    // override must use it before returning.
    textformat::AppendDocumentDateTime(valueText_, value);
    Text(name, valueText_);
}

void ElementWriter::Duration(const char* name, TimeSpan value) { Text(name, textformat::FormatDuration(value)); }

void ElementWriter::ColorValue(const char* name, Color value) { Text(name, textformat::FormatColor(value)); }

void DomWriter::Text(const char* name, std::string_view text) { AppendText(current_, name, text); }

}  // namespace velmarik::docxml
