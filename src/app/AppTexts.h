#pragma once
// Every text the desktop program shows of its own (captions, hints, messages, file filters).

#include <array>
#include <string_view>

namespace app::texts {

// kUnsavedCaption and the first entry of kAboutLines spell the same name out again, so a change
// here has to be made there too.
inline constexpr const char* kProgramTitle = "Lumentile";

// Main window
inline constexpr const char* kTextStylesHint = "Text Styles";
inline constexpr const char* kParaStylesHint = "Paragraph Styles";
inline constexpr const char* kExportButton = "Export To Png";
// The blank at the end lets a word of kUndoWords follow directly: with entry 7 the caption reads
// "Undo typing". kRedoPrefix is built the same way.
inline constexpr const char* kUndoPrefix = "Undo ";
inline constexpr const char* kRedoPrefix = "Redo ";
inline constexpr const char* kReadmeFile = "Readme.rvf";
inline constexpr const char* kLoadError = "Error during loading";
inline constexpr const char* kErrorCaption = "Error";

// Menu bar titles, with their Alt letters
inline constexpr const char* kMenuFile = "&File";
inline constexpr const char* kMenuEdit = "&Edit";
inline constexpr const char* kMenuInsert = "&Insert";
inline constexpr const char* kMenuLists = "&Lists";
inline constexpr const char* kMenuTable = "&Table";
inline constexpr const char* kMenuMisc = "&Misc";
inline constexpr const char* kMenuHelp = "&Help";
// File › Save: the document's own file again, without a dialog.
inline constexpr const char* kSaveFile = "&Save";
// Ctrl+B, Ctrl+I, Ctrl+U: window keys, named for the tests and the key list.
inline constexpr const char* kToggleBold = "Bold";
inline constexpr const char* kToggleItalic = "Italic";
inline constexpr const char* kToggleUnderline = "Underline";
// A text style added when the sheet has none with the look asked for: "Normal, Bold".
inline constexpr const char* kAddedStyleName = "%1, %2";
inline constexpr const char* kAddedStyleNameOff = "%1, not %2";

// File menu: dialogs, filters (description and pattern, in the order of the filter index),
// messages
inline constexpr const char* kLoadTitle = "Loading & Import";
inline constexpr const char* kInsertTitle = "Inserting File";
inline constexpr const char* kSaveTitle = "Save & Export";
// Written without a dot, since TDocumentFileDialog::Execute puts one in front of whatever default
// extension it appends.
inline constexpr const char* kSaveDefaultExt = "rvf";
// Both fields point at string literals, so a row owns nothing and whole tables can be constexpr.
// FilterRows joins the two with '|' and later code splits there again, so neither field may
// contain that character.
struct FilterRow {
  const char* description;
  const char* pattern;
};
// The last three rows share the pattern *.txt, so the file name cannot tell them apart; only the
// 1-based filter index can. Execute finds that index by looking up the description Qt returns and
// takes the first match, so no two descriptions in a table may be equal.
inline constexpr std::array<FilterRow, 5> kLoadFilters = {{
    {"RichDoc Format Files(*.rvf)", "*.rvf"},
    {"RTF Files (*.rtf)", "*.rtf"},
    {"Text Files - autodetect (*.txt)", "*.txt"},
    {"ANSI Text Files (*.txt)", "*.txt"},
    {"Unicode Text Files (*.txt)", "*.txt"},
}};
// Rows 1 to 5 name the same kinds in the same order as kLoadFilters, and the OEM row is added as
// 6. A new kind put in the middle would shift the index of the rows after it.
inline constexpr std::array<FilterRow, 6> kInsertFilters = {{
    {"RichDoc Format Files(*.rvf)", "*.rvf"},
    {"RTF Files(*.rtf)", "*.rtf"},
    {"Text Files - autodetect (*.txt)", "*.txt"},
    {"ANSI Text Files (*.txt)", "*.txt"},
    {"Unicode Text Files (*.txt)", "*.txt"},
    {"OEM Text Files (*.txt)", "*.txt"},
}};
// Numbered differently from the two tables above: index 4 is Unicode text here but ANSI text
// there. The first extension of a pattern is the one added to a name typed without any, so with
// row 5 "notes" becomes "notes.htm".
inline constexpr std::array<FilterRow, 6> kSaveFilters = {{
    {"RichDoc Format files(*.rvf)", "*.rvf"},
    {"RTF Files (*.rtf)", "*.rtf"},
    {"Text (*.txt)", "*.txt"},
    {"Unicode Text (*.txt)", "*.txt"},
    {"HTML - with CSS (*.htm;*.html)", "*.htm;*.html"},
    {"HTML - Simplified (*.htm;*.html)", "*.htm;*.html"},
}};
inline constexpr const char* kSaveError = "Error during saving";
inline constexpr const char* kInsertError = "Error reading file";
inline constexpr const char* kWarningCaption = "Warning";
inline constexpr const char* kUnicodeWarning =
    "Loading/Inserting Unicode data using non-Unicode text style.\nText will be converted.\n"
    "Choose 'Unicode' style in combo to use Unicode text style";
// This reason and the three below it end in a semicolon, so several can stand one after another in
// a single message.
inline constexpr const char* kWarnUnknownPicFmt = "unknown picture format;";
inline constexpr const char* kWarnUnknownCtrls = "unknown control class;";
inline constexpr const char* kWarnConvUnknownStyles = "text, paragraph or list style is not present;";
inline constexpr const char* kWarnConvLargeImageIdx = "invalid image-list index;";
inline constexpr const char* kDefaultPictureFile = "default.bmp";
inline constexpr const char* kControlFromFile = "from file";
inline constexpr const char* kHTMLTitle = "Demo File";
// Unsaved changes (our own: the program asks before throwing edits away)
inline constexpr const char* kUnsavedCaption = "Lumentile";
inline constexpr const char* kUnsavedQuestion = "The document has been changed.\nSave the changes first?";

// Edit, Insert, Lists and Misc menus
inline constexpr const char* kCantFind = "Can't find";
inline constexpr const char* kSearchComplete = "Search complete";
// The search reached the end (start) of the document without a match after the place it began.
inline constexpr const char* kSearchFromStart = "The end of the document was reached. Continue from the beginning?";
inline constexpr const char* kSearchFromEnd = "The beginning of the document was reached. Continue from the end?";
inline constexpr const char* kReplaceCaption = "Replace";
inline constexpr const char* kReplaceWith = "Replace with:";
inline constexpr const char* kReplaceOne = "Replace";
inline constexpr const char* kReplaceAll = "Replace All";
inline constexpr const char* kReplaceEntry = "Replace...";
inline constexpr const char* kReplacedCount = "%1 replacement(s) made.";
inline constexpr const char* kInsertingImage = "Inserting Image";
inline constexpr const char* kPictureFilter =
    "Graphics(*.bmp *.wmf *.emf *.ico *.jpg);;All(*.*)";
inline constexpr const char* kFormatNotSupported = "Format '%1' is not supported";
inline constexpr const char* kNoDefaultList = "Default list style is not defined";
inline constexpr std::array<const char*, 10> kButtonCaptions = {
    "Help", "Exit", "Cancel", "OK", "Close", "Run", "Options...", "Minimize", "Hide", "Show"};
inline constexpr std::array<const char*, 10> kEditBoxTexts = {
    "0", "Hello", "1", "$0", "2x2=4", "enter text here", "x<y", "to be or not to be?", "(empty)", "(full)"};

// Table menu: the example tables' texts and the split prompts
inline constexpr const char* kTable1Title = " Example 1 ";
inline constexpr const char* kTable1Text =
    "All cells have 100 pixels width, width of table itself is calculated basing on width of cells.";
inline constexpr const char* kTable2Text1 = "Another example.";
inline constexpr const char* kTable2Button = "With button inside";
inline constexpr const char* kTable2Text2 = "Width of table = 90% of document width. Widths of cells = 16%";
inline constexpr const char* kTable3Intro =
    "Third example: width of table = 400 pixels, widths of cells - unspecified.";
inline constexpr const char* kTable4Intro = "Transparent table with rules";
inline constexpr const char* kTable4Cell = "%1,%2";
inline constexpr const char* kSplitVertCaption = "Split Vertically";
inline constexpr const char* kSplitVertPrompt = "Columns (in each selected cell):";
inline constexpr const char* kSplitHorzCaption = "Split Horizontally";
inline constexpr const char* kSplitHorzPrompt = "Rows (in each selected cell):";
inline constexpr const char* kSplitDefault = "2";
// A table (inserted, pasted or in an inserted file) that would stand deeper in tables than a
// document may hold: the files would be refused on loading. %1 is the limit.
inline constexpr const char* kTablesTooDeep =
    "Tables cannot be nested more than %1 levels deep. The table was not inserted here.";

// Find dialog
inline constexpr const char* kFindCaption = "Find";
inline constexpr const char* kFindWhat = "Find what:";
inline constexpr const char* kFindWholeWord = "Match whole word only";
inline constexpr const char* kFindMatchCase = "Match case";
inline constexpr const char* kFindDirection = "Direction";
inline constexpr const char* kFindUp = "Up";
inline constexpr const char* kFindDown = "Down";
inline constexpr const char* kFindNext = "Find Next";
inline constexpr const char* kCancel = "Cancel";

// Caption word of each undo type, in the order of richdoc::TRVUndoType; rvutCustom uses the
// action's own name instead.
inline constexpr std::array<const char*, 16> kUndoWords = {
    "",                    "removing",        "inserting",           "paragraph modification",
    "editing",             "page break",      "removing page break", "typing",
    "tag modification",    "changing text style", "inserting checkpoint", "removing checkpoint",
    "editing checkpoint",  "modifying",       "",                    ""};

// Checkpoints and hyperlinks
inline constexpr const char* kCheckpointCaption = "Edit Checkpoint";
inline constexpr const char* kNameLabel = "Name:";
inline constexpr const char* kTagLabel = "Tag:";
inline constexpr const char* kDelete = "Delete";
inline constexpr const char* kAdd = "Add";
// Ends in '#' so that a number can be put straight after it.
inline constexpr const char* kEditingCheckpoint = "Editing checkpoint #";
inline constexpr const char* kNoCheckpoint = "Checkpoint does not exist";
inline constexpr const char* kListCaption = "List";
inline constexpr const char* kGoTo = "Go to";
// %1 X, %2 Y, %3 the name, %4 the tag as text.
inline constexpr const char* kCheckpointLine = "(X:%1,Y:%2) Name:'%3' Tag:'%4'";
// %1 the tag as text; shown on click and in the status line on hover.
inline constexpr const char* kHyperlinkTag = "Tag of clicked hyperlink is '%1'";
inline constexpr const char* kHypertextClick = "Hypertext Click";

// Item properties dialog
inline constexpr const char* kPropCaption = "frmProp";
inline constexpr std::array<const char*, 6> kPropPages = {"Bullet", "HotSpot", "Picture", "Text", "Component", "Break"};
inline constexpr const char* kBulletGroup = "Image";
inline constexpr std::array<const char*, 3> kBulletImages = {"Help", "Help Search", "Properties"};
inline constexpr const char* kHotspotGroup = "Bullet";
inline constexpr std::array<const char*, 2> kHotspotImages = {"Add Image", "Add Text"};
inline constexpr const char* kChangePicture = "Change...";
inline constexpr const char* kVAlignGroup = "Vertical Align";
inline constexpr std::array<const char*, 2> kVAligns = {"baseline", "middle"};
inline constexpr const char* kWidthLabel = "Width:";
inline constexpr const char* kHeightLabel = "Height:";
inline constexpr const char* kBreakColorGroup = "Color";
inline constexpr std::array<const char*, 4> kBreakColors = {"As normal text", "Red", "Green", "Blue"};
inline constexpr const char* kPropNameLabel = "Name :";
inline constexpr const char* kPropTagLabel = "Tag :";
inline constexpr const char* kNoNameForText = "(not available for text)";
inline constexpr const char* kNoNameForBreaks = "(not available for breaks)";
inline constexpr const char* kChangingImage = "Changing Image";
// The semicolons between patterns suit FilterRows and ToQtFilter, which changes those in the
// description to blanks: "(*.bmp;*.wmf;*.ico;*.jpg)" becomes "(*.bmp *.wmf *.ico *.jpg)". Qt
// dialogs need that step first, unlike with kPictureFilter.
inline constexpr std::array<FilterRow, 2> kChangePictureFilters = {{
    {"Graphics(*.bmp;*.wmf;*.ico;*.jpg)", "*.bmp;*.wmf;*.ico;*.jpg"},
    {"All(*.*)", "*.*"},
}};

// Printing and the preview window
inline constexpr const char* kPrintTitle = "RichDoc Edit Demo";  // the print job's name
inline constexpr const char* kPreviewCaption = "Print Preview";
inline constexpr const char* kPageOfPages = "%1 of %2";
// Seven percentages, then two entries that are words and hold no number. The smallest percentage
// equals kMinZoom, while the largest, 200%, is well below kMaxZoom.
inline constexpr std::array<const char*, 9> kZoomChoices = {"200%", "150%", "100%",       "75%",      "50%",
                                                            "25%",  "10%",  "Page width", "Full page"};
// Has the same spelling as the entry of kZoomChoices, as does kZoomFullPage; a comparison between
// them holds only while both copies stay equal.
inline constexpr const char* kZoomPageWidth = "Page width";
inline constexpr const char* kZoomFullPage = "Full page";
// kZoomRangeError spells out both limits as digits, so changing kMinZoom or kMaxZoom means
// changing that text as well.
inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 500;
inline constexpr const char* kZoomRangeError = "Please enter number from 10 to 500";
inline constexpr const char* kZoomCaption = "Scale";
inline constexpr const char* kPrintErrorCaption = "Print";

// About box: the lines of its text box, in order.
inline constexpr const char* kAboutCaption = "About";
// The program has no web site: where the download page and the forum would be named, the
// About box says where the installed README and licence are (%1: their folder).
inline constexpr const char* kAboutReadmeLine = "%1/README.md ";
inline constexpr const char* kAboutLicenceLine = "%1/LICENSE ";
// Beside the sources rather than installed: the folder is the source tree's.
inline constexpr const char* kAboutSourceFolder = "(the source tree)";
inline constexpr std::array<const char*, 23> kAboutLines = {
    "'Lumentile' 2004",
    " v1.0a",
    "",
    "Преобразование информации, ",
    "представленной в Rtf (Doc) формате, ",
    "в графический образ (файл/набор ",
    "файлов) PNG формата.",
    "Возможна автоматическая упаковка ",
    "результирующих данных в J2ME ",
    "приложение для последующего их ",
    "просмотра в мобильном телефоне.",
    "",
    "В программе было использовано: ",
    "редактор и разметка RichDoc, ",
    "чтение RTF и кодек PNG Lumentile, ",
    "библиотека Qt 6 (окна, шрифты, печать), ",
    "zlib и libdeflate (сжатие данных). ",
    "",
    "Возможные обновления: ",
    kAboutReadmeLine,
    "Обсуждение: ",
    kAboutLicenceLine,
    "Вопросы и предложения: см. README.md",
};

// Options dialog
inline constexpr const char* kOptionsCaption = "Options";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kHTMLTitleLabel = "Title:";

// Export dialog
inline constexpr const char* kExportCaption = "Export...";
// Below the buttons after a Save, Pack or book: %1 files, %2 bytes, %3 the folder.
inline constexpr const char* kExportDone = "Done: %1 file(s), %2 bytes, in %3";
// %1 the tiles of the grid, %2 the limit.
inline constexpr const char* kManyTilesQuestion =
    "The grid has %1 tiles, more than the usual limit of %2. Write them all?";
inline constexpr const char* kColorBits = "Color Bits";
inline constexpr const char* kCompressionLevel = "Compression Level";
inline constexpr const char* kFilters = "Filters";
// In the order of tiles::kScales.
inline constexpr std::array<const char*, 4> kScaleChoices = {"1x", "1.5x", "2x", "3x"};
inline constexpr const char* kScale = "Density";
inline constexpr const char* kScaleHint =
    "Pixels per layout pixel: the same lines and tiles, painted sharper for dense phone screens";
inline constexpr const char* kTextSmoothing = "Text smoothing";
inline constexpr std::array<const char*, 3> kSmoothingChoices = {"Smooth: auto", "Smooth: on", "Smooth: off"};
inline constexpr const char* kDithering = "Error diffusion at 1, 4 and 8 bits (text keeps the nearest colour)";
inline constexpr std::array<const char*, 3> kDitherChoices = {"Dither: pictures", "Dither: none", "Dither: all"};
inline constexpr const char* kPagePix = "Page (pix)";
inline constexpr const char* kItemsN = "Items (n)";
inline constexpr const char* kScreenPix = "Screen (pix)";
inline constexpr const char* kWidthRow = "Width: ";
inline constexpr const char* kHeightRow = "Height: ";
inline constexpr const char* kSave = "Save";
inline constexpr const char* kPacketGroup = "Create J2ME packet";
inline constexpr const char* kPack = "Pack";
inline constexpr const char* kRun = "@";
inline constexpr const char* kKeepLinesWhole = "Keep lines whole";
inline constexpr const char* kDarkPage = "Dark page";
inline constexpr const char* kDarkPageHint =
    "Light text on a dark page for reading in the dark: light and dark swapped, pictures as they are";
inline constexpr const char* kNotesHint =
    "Footnotes and endnotes of RTF documents: dropped, or numbered after the text (an unmodified "
    "document is read again from its file)";
inline constexpr std::array<const char*, 2> kNotesChoices = {"Notes: skip", "Notes: at the end"};
inline constexpr const char* kKeepLinesWholeHint =
    "Move each cut between rows of tiles up to a gap between lines, so no tile shows half a line";
inline constexpr const char* kComicBook = "CBZ";
inline constexpr const char* kComicBookHint = "A comic-book archive of the tiles, for comic and e-book readers";
inline constexpr const char* kWebPage = "HTML";
inline constexpr const char* kWebPageHint = "One self-contained web page that reads like the phone viewer";
inline constexpr const char* kEpubBook = "EPUB";
inline constexpr const char* kEpubBookHint =
    "An e-book of the document itself (text that the reader reflows, its pictures, contents from its headings)";
inline constexpr const char* kComicBookFilter = "Comic book archive (*.cbz)|*.cbz";
inline constexpr const char* kWebPageFilter = "Web page (*.html)|*.html";
inline constexpr const char* kEpubBookFilter = "EPUB book (*.epub)|*.epub";
inline constexpr const char* kPhoneWarningCaption = "Warning";
inline constexpr const char* kExportProgress = "Writing tiles...";
inline constexpr const char* kExportCancelling = "Stopping after the tile being written...";
inline constexpr const char* kExportCancelledCaption = "Export cancelled";

}  // namespace app::texts
