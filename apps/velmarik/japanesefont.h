// Picks a font that shows Japanese for the whole application when the system offers one.
#pragma once

class QApplication;

namespace velmarik {

// Sets the application font to the first installed family of a list of Japanese fonts, keeping
// the size; leaves the font alone when none is installed. Returns whether one was set.
bool UseJapaneseFont(QApplication& app);

}  // namespace velmarik
