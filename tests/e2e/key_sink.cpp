// Stands in for a terminal the user types into: a window titled "key sink" with a text box that
// writes everything it holds to a file at every change.
//
//     key_sink <file>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("key sink"));
    edit.resize(400, 200);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(edit.toPlainText().toUtf8());
    });
    edit.show();
    return app.exec();
}
