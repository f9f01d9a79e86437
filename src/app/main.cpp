#include "app/Startup.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("netkorvel"));
    nk::app::start();

    QWidget window;
    window.setWindowTitle(QStringLiteral("netkorvel"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
