// velmarik: the desktop editor. Usage: velmarik [diagram.xml]
#include <QApplication>

#include "apps/velmarik/japanesefont.h"
#include "apps/velmarik/mainwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmarik");
    QApplication::setOrganizationName("Velmarik");
    velmarik::UseJapaneseFont(app);
    velmarik::MainWindow window;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window.OpenFile(args.at(1));
    window.show();
    return app.exec();
}
