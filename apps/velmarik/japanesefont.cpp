/*
 * Compares a fixed list of families, in order of preference, with the installed ones and makes the
 * first match the application's font.
 */
#include "apps/velmarik/japanesefont.h"

#include <QApplication>
#include <QFontDatabase>

namespace velmarik {

bool UseJapaneseFont(QApplication& app) {
    static const char* const families[] = {"Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "IPAGothic",
                                           "Yu Gothic UI", "Meiryo UI", "Hiragino Sans", "Source Han Sans JP"};
    const QStringList installed = QFontDatabase::families();
    for (const char* family : families) {
        if (installed.contains(QString::fromUtf8(family))) {
            // Starts from the current font, so weight and style stay as well.
            QFont font = app.font();
            font.setFamily(QString::fromUtf8(family));
            app.setFont(font);
            return true;
        }
    }
    return false;
}

}  // namespace velmarik
