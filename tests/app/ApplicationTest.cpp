// What the program tells the desktop about itself once its application object exists.

#include "forms/Application.h"

#include <QGuiApplication>
#include <QTest>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void identity_data();
    void identity();
};

// The name and desktop file name tie the window to the installed desktop entry; the version is
// the one the package and the metainfo carry, not the credit line's "v1.0".
void ApplicationTest::identity_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("applicationName") << QCoreApplication::applicationName() << "Pelmora";
    QTest::newRow("applicationVersion")
        << QCoreApplication::applicationVersion() << PELMORA_EXPECTED_FILE_VERSION;
    QTest::newRow("organizationDomain") << QCoreApplication::organizationDomain() << "pelmora.org";
    QTest::newRow("desktopFileName") << QGuiApplication::desktopFileName() << "org.pelmora.Pelmora";
}

void ApplicationTest::identity() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// The program's own application object, not the plain one QTEST_MAIN would make.
int main(int argc, char* argv[]) {
    forms::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
