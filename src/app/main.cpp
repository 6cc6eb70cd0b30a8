// lumentile: the desktop program. With a file name as its one argument it opens that file
// after start-up, as desktop programs do.

#include <QCommandLineParser>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/AppWindows.h"
#include "app/LumentileApplication.h"
#include "app/MainWindow.h"
#include "png/Stream.h"

namespace {

// --help and --version are answered before the window system is started, so that they work
// without a display (and for the man page, which is made from them at build time). Other
// options are Qt's own (-platform, -style ...), left to the application object.
std::optional<int> AnswerInformationOptions(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Lumentile: a rich-text editor that lays a document out at a phone's screen width and cuts "
      "it into PNG tiles, phone applications and books."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
  const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                   QStringLiteral("Shows the program's version."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A document (RTF, RVF or text) to open."),
                               QStringLiteral("[file]"));
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  static_cast<void>(parser.parse(arguments));  // unknown options are Qt's
  if (parser.isSet(version)) {
    std::fputs("lumentile " LUMENTILE_VERSION "\n", stdout);
    return 0;
  }
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    text.replace(QLatin1String("<executable_name>"), QStringLiteral("lumentile"));
    text += QStringLiteral("\nThe editor also takes Qt's own options, such as -platform and -style.\n"
                           "lumentile-cli does the same work from the command line.\n");
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = AnswerInformationOptions(argc, argv)) return *answered;
  png::RemoveTemporaryFilesOnSignals();
  app::LumentileApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/lumentile/lumentile.png")));
  try {
    app::AppWindows windows;
    windows.Form1->show();
    const QStringList arguments = application.arguments();
    if (arguments.size() > 1) windows.Form1->OpenDocument(arguments.at(1));
    application.exec();
  } catch (const std::exception& e) {
    app::LumentileApplication::ShowException(QString::fromLocal8Bit(e.what()));
  }
  return 0;
}
