// The keyword rows. Stored grouped by meaning for reading; KeywordTable() sorts a copy once.

#include <algorithm>
#include <array>

#include "rtf/reader/RtfKeywords.h"
#include "rtf/reader/RtfTypes.h"

namespace rtf {
namespace {

// Names the last argument of the property helpers. A forced row ignores the number in the file, so
// \qc and \qc7 both set ipropJust to 2.
constexpr bool kForced = true;

// The character code travels in Target, and TranslateKeyword passes it to ParseChar as if the byte
// had stood in the text: \tab becomes 9. A number after the word has no effect.
constexpr TRVRTFsymbol Chr(std::string_view word, int ch) {
  return {word, 0, false, rtf_kwd_Char, ch, rtf_af_None};
}
// Here DefaultParam holds the UTF-16 code unit and not a parameter, while Target holds the 8-bit
// fallback. \lquote gives 8216 to OutputWideChar when text goes to the normal destination and
// OnNewUnicodeText is set; otherwise ParseChar gets 39. Swapping the two arguments would still
// compile, so keep the code unit first.
constexpr TRVRTFsymbol Wide(std::string_view word, int codeUnit, int fallback) {
  return {word, codeUnit, false, rtf_kwd_WideChar, fallback, rtf_af_None};
}
// Target selects a case of ParseSpecialKeyword. A new TRTFIPFN value needs a case there too, or
// the word ends parsing with rtf_ec_BadTable.
constexpr TRVRTFsymbol Spec(std::string_view word, TRTFIPFN target) {
  return {word, 0, false, rtf_kwd_Spec, target, rtf_af_None};
}
// Target is handed to ChangeDest, which decides what the group's content is used for. Rows with
// idestSkip name destinations that are known but not read.
constexpr TRVRTFsymbol Dest(std::string_view word, TRTFIDEST target, int def = 0) {
  return {word, def, false, rtf_kwd_Dest, target, rtf_af_None};
}
// For properties that do not touch character formatting: with rtf_af_None, TranslateKeyword goes
// straight to ApplyPropChange without reporting the gathered text first. The value passed on is
// the file's number, or def when there is none or the row is forced: \paperw alone gives 12240,
// \paperw11906 gives 11906.
constexpr TRVRTFsymbol Prop(std::string_view word, TRTFIPROP target, int def = 0,
                            bool forced = false) {
  return {word, def, forced, rtf_kwd_Prop, target, rtf_af_None};
}
// rtf_af_CharProp makes TranslateKeyword send out pending text before the change, when the
// destination is rdsNorm. A character property entered with Prop or ParaProp instead would skip
// that step, and text already gathered could take on the new formatting. On/off words use a
// default of 1 without forcing it, so \i turns italic on and \i0 turns it off.
constexpr TRVRTFsymbol CharProp(std::string_view word, TRTFIPROP target, int def = 0,
                                bool forced = false) {
  return {word, def, forced, rtf_kwd_Prop, target, rtf_af_CharProp};
}
// For words that change character and paragraph formatting together; they cause the same early
// output of text as CharProp rows. There is no default to give, so \s without a number applies 0.
constexpr TRVRTFsymbol BothProp(std::string_view word, TRTFIPROP target) {
  return {word, 0, false, rtf_kwd_Prop, target, rtf_af_BothProp};
}
// rtf_af_ParaProp records the kind of property but does not trigger the early output of text in
// TranslateKeyword, which tests only for the character and combined kinds. \sl without a number
// gives 240 and \li gives 0.
constexpr TRVRTFsymbol ParaProp(std::string_view word, TRTFIPROP target, int def = 0,
                                bool forced = false) {
  return {word, def, forced, rtf_kwd_Prop, target, rtf_af_ParaProp};
}

// Rows may stand in any order, since lookups use the sorted copy. No word may be empty, because
// its first byte is read as an index, and none may appear twice, because the search could then
// return either row. Matching is exact, case included: \trwWidth is found only with its capital W.
// Several words may share a target and value, as \tlul and \tlth both set ipropTabLeader to 4.
// Words that pick one of several choices are forced rows whose number is the choice, so
// renumbering a choice means changing its row as well.
constexpr TRVRTFsymbol kRows[] = {
    // Characters; the backslash followed by a line break byte is a paragraph end.
    Chr("par", 10), Chr("\n", 10), Chr("\r", 10), Chr("line", 13), Chr("tab", 9),
    Chr("bullet", 149), Chr("{", 123), Chr("}", 125), Chr("\\", 92),
    // Typographic characters: UTF-16 code unit and 8-bit fallback.
    Wide("ldblquote", 8220, 34), Wide("rdblquote", 8221, 34), Wide("lquote", 8216, 39),
    Wide("rquote", 8217, 39), Wide("endash", 8211, 45), Wide("emdash", 8212, 45),
    Wide("-", 173, 173),
    // The non-breaking space and hyphen; as UTF-16 they mean the same in every code page.
    Wide("~", 160, 160), Wide("_", 0x2011, '-'),
    Spec("bin", ipfnBin), Spec("'", ipfnHex), Spec("*", ipfnSkipDest),
    // Destinations skipped as a whole.
    Dest("nonesttables", idestSkip), Dest("author", idestSkip), Dest("buptim", idestSkip),
    Dest("comment", idestSkip), Dest("creatim", idestSkip), Dest("doccomm", idestSkip),
    Dest("footerf", idestSkip), Dest("footerl", idestSkip), Dest("footerr", idestSkip),
    Dest("footnote", idestFootnote), Dest("ftncn", idestSkip), Dest("ftnsep", idestSkip),
    Dest("ftnsepc", idestSkip), Dest("headerf", idestSkip), Dest("headerl", idestSkip),
    Dest("headerr", idestSkip), Dest("info", idestInfo), Dest("keywords", idestSkip),
    Dest("operator", idestSkip), Dest("printim", idestSkip), Dest("private1", idestSkip),
    Dest("revtim", idestSkip), Dest("rxe", idestSkip), Dest("subject", idestSkip),
    Dest("tc", idestSkip), Dest("title", idestInfoTitle), Dest("txe", idestSkip),
    Dest("xe", idestSkip), Dest("pntext", idestSkip), Dest("listtext", idestSkip),
    Dest("object", idestObject), Dest("objdata", idestObjData), Dest("result", idestObjResult),
    Dest("shppict", idestShpPict), Dest("nonshppict", idestNonShpPict),
    Dest("shpinst", idestShapeInst), Dest("shptxt", idestShapeText),
    Dest("sn", idestShapePropName), Dest("sv", idestShapePropValue), Dest("shprslt", idestShapeResult),
    Dest("nesttableprops", idestNestedTableProps), Dest("colortbl", idestColorTable),
    Dest("fonttbl", idestFontTable), Dest("footer", idestFooter), Dest("header", idestHeader),
    Dest("stylesheet", idestStyleSheet), Dest("pict", idestPict), Dest("field", idestField),
    Dest("fldinst", idestFldInst), Dest("fldrslt", idestFldRslt), Dest("pn", idestPN),
    Dest("pntxta", idestPNTextAfter), Dest("pntxtb", idestPNTextBefore),
    Dest("listtable", idestListTable), Dest("list", idestList),
    Dest("listname", idestListName, 1), Dest("listlevel", idestListLevel),
    Dest("leveltext", idestLevelText), Dest("levelnumbers", idestLevelNumbers),
    Dest("listoverridetable", idestLOTable), Dest("listoverride", idestLO),
    Dest("lfolevel", idestLOLevel),
    // Character formatting.
    CharProp("b", ipropBold, 1), CharProp("i", ipropItalic, 1), CharProp("ul", ipropUnderline, 1),
    CharProp("ulnone", ipropUnderline, 0, kForced), CharProp("strike", ipropStrike, 1),
    CharProp("caps", ipropAllCaps, 1), CharProp("scaps", ipropSmallCaps, 1),
    CharProp("deleted", ipropDeleted, 1), CharProp("fs", ipropFontSize, 24),
    CharProp("charscalex", ipropCharScaleX, 100), CharProp("expndtw", ipropCharSpacing),
    CharProp("sub", ipropSScript, 1, kForced), CharProp("super", ipropSScript, 2, kForced),
    CharProp("nosupersub", ipropSScript, 0, kForced), CharProp("up", ipropUp, 6),
    CharProp("dn", ipropDown, 6), CharProp("f", ipropF),
    CharProp("fcharset", ipropFCharset), CharProp("cf", ipropTextColor),
    CharProp("chcbpat", ipropTextBackColor), CharProp("highlight", ipropHighlight),
    CharProp("lang", ipropLanguage), CharProp("v", ipropHidden, 1), CharProp("plain", ipropPlain),
    // Document-wide.
    Prop("deflang", ipropDefLanguage), Prop("deff", ipropDefF),
    Prop("ansicpg", ipropAnsiCodePage), Prop("u", ipropU), Prop("uc", ipropUC, 1),
    Prop("page", ipropPage),
    // Character sets of the whole document, for 8-bit text without \ansicpg.
    // Notes: the automatic note number, and the word that makes a footnote an endnote.
    Prop("chftn", ipropNoteNumber), Prop("chpgn", ipropPageNumberChar), Prop("ftnalt", ipropEndnote),
    Prop("mac", ipropCharSetCodePage, 10000, kForced), Prop("pc", ipropCharSetCodePage, 437, kForced),
    Prop("pca", ipropCharSetCodePage, 850, kForced),
    // Paragraph formatting.
    ParaProp("pard", ipropPard), ParaProp("li", ipropLeftInd), ParaProp("ri", ipropRightInd),
    // The indents at the start and the end of the line in the paragraph's own direction: the
    // left and right ones of a left-to-right paragraph. Some writers give no \li besides them.
    ParaProp("lin", ipropLeadingInd), ParaProp("rin", ipropTrailingInd),
    ParaProp("fi", ipropFirstInd), ParaProp("sb", ipropSpaceBefore),
    ParaProp("sa", ipropSpaceAfter), ParaProp("sl", ipropSL, 240),
    ParaProp("slmult", ipropSLMult, 1), ParaProp("ql", ipropJust, 0, kForced),
    ParaProp("qr", ipropJust, 1, kForced), ParaProp("qc", ipropJust, 2, kForced),
    ParaProp("qj", ipropJust, 3, kForced), ParaProp("keep", ipropKeepLinesTogether, 1, kForced),
    ParaProp("keepn", ipropKeepWithNext, 1, kForced), ParaProp("pagebb", ipropPageBB, 1, kForced), ParaProp("cbpat", ipropParaColor),
    ParaProp("cfpat", ipropParaFColor), ParaProp("shading", ipropParaShading),
    ParaProp("tx", ipropTX), ParaProp("tqr", ipropTabAlign, 1, kForced),
    ParaProp("tqc", ipropTabAlign, 2, kForced), ParaProp("tqdec", ipropTabAlign, 3, kForced),
    ParaProp("tldot", ipropTabLeader, 1, kForced), ParaProp("tlmdot", ipropTabLeader, 2, kForced),
    ParaProp("tlhyph", ipropTabLeader, 3, kForced), ParaProp("tlul", ipropTabLeader, 4, kForced),
    ParaProp("tlth", ipropTabLeader, 4, kForced), ParaProp("tleq", ipropTabLeader, 5, kForced),
    ParaProp("rtlpar", ipropRtlPar, 1, kForced), ParaProp("ltrpar", ipropRtlPar, 0, kForced),
    ParaProp("contextualspace", ipropContextualSpace, 1), ParaProp("outlinelevel", ipropOutlineLevel),
    ParaProp("jclisttab", ipropListTab), ParaProp("ls", ipropLONumber, 1),
    ParaProp("ilvl", ipropLevel, 1), ParaProp("absnoovrlp", ipropNoTableEv),
    // Border line kinds, in the order of TRVRTFBorderType.
    ParaProp("brdrnone", ipropParaBorderType, 0, kForced),
    ParaProp("brdrs", ipropParaBorderType, 1, kForced),
    ParaProp("brdrth", ipropParaBorderType, 2, kForced),
    ParaProp("brdrsh", ipropParaBorderType, 3, kForced),
    ParaProp("brdrdb", ipropParaBorderType, 4, kForced),
    ParaProp("brdrdot", ipropParaBorderType, 5, kForced),
    ParaProp("brdrdash", ipropParaBorderType, 6, kForced),
    ParaProp("brdrhair", ipropParaBorderType, 7, kForced),
    ParaProp("brdrdashsm", ipropParaBorderType, 8, kForced),
    ParaProp("brdrdashd", ipropParaBorderType, 9, kForced),
    ParaProp("brdrdashdd", ipropParaBorderType, 10, kForced),
    ParaProp("brdrtriple", ipropParaBorderType, 11, kForced),
    ParaProp("brdrtnthsg", ipropParaBorderType, 12, kForced),
    ParaProp("brdrthtnsg", ipropParaBorderType, 13, kForced),
    ParaProp("brdrtnthtnsg", ipropParaBorderType, 14, kForced),
    ParaProp("brdrtnthmg", ipropParaBorderType, 15, kForced),
    ParaProp("brdrthtnmg", ipropParaBorderType, 16, kForced),
    ParaProp("brdrtnthtnmg", ipropParaBorderType, 17, kForced),
    ParaProp("brdrtnthlg", ipropParaBorderType, 18, kForced),
    ParaProp("brdrthtnlg", ipropParaBorderType, 19, kForced),
    ParaProp("brdrtnthtnlg", ipropParaBorderType, 20, kForced),
    ParaProp("brdrwavy", ipropParaBorderType, 21, kForced),
    ParaProp("brdrwavydb", ipropParaBorderType, 22, kForced),
    ParaProp("brdrdashdotstr", ipropParaBorderType, 23, kForced),
    ParaProp("brdremboss", ipropParaBorderType, 24, kForced),
    ParaProp("brdrengrave", ipropParaBorderType, 25, kForced),
    ParaProp("brdrinset", ipropParaBorderType, 26, kForced),
    ParaProp("brdroutset", ipropParaBorderType, 27, kForced),
    ParaProp("brdrl", ipropParaBorderSide, 0, kForced),
    ParaProp("brdrt", ipropParaBorderSide, 1, kForced),
    ParaProp("brdrr", ipropParaBorderSide, 2, kForced),
    ParaProp("brdrb", ipropParaBorderSide, 3, kForced), ParaProp("brdrbtw", ipropParaBorderBetween), ParaProp("brdrw", ipropParaBorderWidth, 1),
    ParaProp("brdrcf", ipropParaBorderColor), ParaProp("brsp", ipropParaBorderSpace),
    ParaProp("trbrdrl", ipropTRBorderSide, 0, kForced),
    ParaProp("trbrdrt", ipropTRBorderSide, 1, kForced),
    ParaProp("trbrdrr", ipropTRBorderSide, 2, kForced),
    ParaProp("trbrdrb", ipropTRBorderSide, 3, kForced),
    ParaProp("clbrdrl", ipropCLBorderSide, 0, kForced),
    ParaProp("clbrdrt", ipropCLBorderSide, 1, kForced),
    ParaProp("clbrdrr", ipropCLBorderSide, 2, kForced),
    ParaProp("clbrdrb", ipropCLBorderSide, 3, kForced),
    // Section and page.
    Prop("sect", ipropSect), Prop("sectd", ipropSectd), Prop("cols", ipropCols, 1),
    Prop("colsx", ipropColsX, 720), Prop("linebetcol", ipropLineBetCol, 1), Prop("column", ipropColumn),
    Prop("sbknone", ipropSbk, 0, kForced), Prop("sbkcol", ipropSbk, 1, kForced),
    Prop("sbkeven", ipropSbk, 2, kForced), Prop("sbkodd", ipropSbk, 3, kForced),
    Prop("sbkpage", ipropSbk, 4, kForced), Prop("pgnx", ipropPgnX), Prop("pgny", ipropPgnY),
    Prop("pgndec", ipropPgnFormat, 0, kForced), Prop("pgnucrm", ipropPgnFormat, 1, kForced),
    Prop("pgnlcrm", ipropPgnFormat, 2, kForced), Prop("pgnucltr", ipropPgnFormat, 3, kForced),
    Prop("pgnlcltr", ipropPgnFormat, 4, kForced), Prop("headery", ipropHeaderY, 720),
    Prop("footery", ipropFooterY, 720), Prop("paperw", ipropXaPage, 12240),
    Prop("paperh", ipropYaPage, 15840), Prop("margl", ipropXaLeft, 1800),
    Prop("margr", ipropXaRight, 1800), Prop("margt", ipropYaTop, 1440),
    Prop("margb", ipropYaBottom, 1440), Prop("pgnstart", ipropPgnStart, 1),
    Prop("facingp", ipropFacingp, 1, kForced), Prop("landscape", ipropLandscape, 1, kForced),
    // The section forms of the page words: a section's own paper and margins.
    Prop("pgwsxn", ipropSectPaperW, 12240), Prop("pghsxn", ipropSectPaperH, 15840),
    Prop("marglsxn", ipropSectMarginL, 1800), Prop("margrsxn", ipropSectMarginR, 1800),
    Prop("margtsxn", ipropSectMarginT, 1440), Prop("margbsxn", ipropSectMarginB, 1440),
    Prop("lndscpsxn", ipropSectLandscape, 1, kForced), Prop("pgnstarts", ipropPgnStart, 1),
    // Columns of their own widths: \colno picks the column the next \colw and \colsr describe.
    Prop("colno", ipropColNo, 1), Prop("colw", ipropColW), Prop("colsr", ipropColSR),
    Prop("titlepg", ipropTitlePage, 1, kForced),
    // Font table and colour table.
    Prop("fnil", ipropFontFamily, 0, kForced), Prop("froman", ipropFontFamily, 1, kForced),
    Prop("fswiss", ipropFontFamily, 2, kForced), Prop("fmodern", ipropFontFamily, 3, kForced),
    Prop("fscript", ipropFontFamily, 4, kForced), Prop("fdecor", ipropFontFamily, 5, kForced),
    Prop("ftech", ipropFontFamily, 6, kForced), Prop("fbidi", ipropFontFamily, 7, kForced),
    Prop("red", ipropRed), Prop("green", ipropGreen), Prop("blue", ipropBlue),
    // Style sheet.
    // A style brings character formatting too: text before it is reported first.
    BothProp("s", ipropS), BothProp("cs", ipropCS), Prop("ds", ipropDS), Prop("sbasedon", ipropSBasedOn),
    Prop("snext", irpropSNext), Prop("additive", ipropAdditive), Prop("shidden", ipropSHidden),
    // Tables.
    Prop("trowd", ipropTRowD), Prop("trql", ipropRowAlign, 0, kForced),
    Prop("trqr", ipropRowAlign, 1, kForced), Prop("trqc", ipropRowAlign, 2, kForced),
    Prop("trhdr", ipropTRHeader, 1), Prop("trgaph", ipropTRGapH), Prop("trleft", ipropTRLeft),
    Prop("trrh", ipropTRRowHeight), Prop("trpaddl", ipropTRPaddL), Prop("trpaddr", ipropTRPaddR),
    Prop("trpaddt", ipropTRPaddT), Prop("trpaddb", ipropTRPaddB),
    Prop("trpaddfl", ipropTRPaddFL), Prop("trpaddfr", ipropTRPaddFR),
    Prop("trpaddft", ipropTRPaddFT), Prop("trpaddfb", ipropTRPaddFB),
    Prop("trspdl", ipropTRSpdL), Prop("trspdr", ipropTRSpdR), Prop("trspdt", ipropTRSpdT),
    Prop("trspdb", ipropTRSpdB), Prop("trspdfl", ipropTRSpdFL), Prop("trspdfr", ipropTRSpdFR),
    Prop("trspdft", ipropTRSpdFT), Prop("trspdfb", ipropTRSpdFB),
    Prop("trwWidth", ipropTRwWidth), Prop("trftsWidth", ipropTRftsWidth),
    Prop("clvmgf", ipropCLVMerge, 1, kForced), Prop("clvmrg", ipropCLVMerge, 2, kForced),
    Prop("clmgf", ipropCLHMerge, 1, kForced), Prop("clmrg", ipropCLHMerge, 2, kForced),
    Prop("clwWidth", ipropCLwWidth), Prop("clftsWidth", ipropCLftsWidth),
    Prop("clcbpat", ipropCLColor), Prop("clcfpat", ipropCLFColor),
    Prop("clshdng", ipropCLShading), Prop("clvertalt", ipropCLVertAl, 0, kForced),
    Prop("clvertalb", ipropCLVertAl, 1, kForced), Prop("clvertalc", ipropCLVertAl, 2, kForced),
    Prop("clpadl", ipropCLPadL), Prop("clpadt", ipropCLPadT), Prop("clpadr", ipropCLPadR),
    Prop("clpadb", ipropCLPadB), Prop("clpadfl", ipropCLPadFL), Prop("clpadft", ipropCLPadFT),
    Prop("clpadfr", ipropCLPadFR), Prop("clpadfb", ipropCLPadFB),
    Prop("cellx", ipropCellX), Prop("cell", ipropCellEnd, 0, kForced),
    Prop("nestcell", ipropCellEnd, 1, kForced), Prop("row", ipropRowEnd, 0, kForced),
    Prop("nestrow", ipropRowEnd, 1, kForced), Prop("intbl", ipropInTbl), Prop("itap", ipropItap, 1),
    Prop("richdoccbw", ipropRVCellBestWidth), Prop("richdoccbh", ipropRVCellBestHeight),
    Prop("richdoctbw", ipropRVTableBestWidth),
    // Our own words for the look of a table that RTF has no words for, in pixels (colours as
    // colour table indexes); other readers skip them.
    Prop("richdoctbcf", ipropRVTableColor), Prop("richdoctbbw", ipropRVTableBorderWidth),
    Prop("richdoctbbsh", ipropRVTableBorderHSpacing), Prop("richdoctbbsv", ipropRVTableBorderVSpacing),
    Prop("richdoctbcsh", ipropRVTableCellHSpacing), Prop("richdoctbcsv", ipropRVTableCellVSpacing),
    Prop("richdoctbvr", ipropRVTableVRule), Prop("richdoctbhr", ipropRVTableHRule),
    Prop("richdoctbvrcf", ipropRVTableVRuleColor), Prop("richdoctbhrcf", ipropRVTableHRuleColor),
    // Pictures and objects; picture types in the order of TRVRTFPictureType.
    Prop("picw", ipropPicW), Prop("pich", ipropPicH), Prop("picwgoal", ipropPicWGoal),
    Prop("pichgoal", ipropPicHGoal), Prop("picscalex", ipropPicScaleX, 100),
    Prop("picscaley", ipropPicScaleY, 100), Prop("wbmwidthbytes", ipropWBMWidthBytes),
    Prop("wbmbitspixel", ipropWBMBitsPixel, 1), Prop("wbmplanes", ipropWBMPlanes, 1),
    Prop("emfblip", ipropPictureType, 0, kForced), Prop("pngblip", ipropPictureType, 1, kForced),
    Prop("jpegblip", ipropPictureType, 2, kForced), Prop("macpict", ipropPictureType, 3, kForced),
    Prop("pmmetafile", ipropPictureType, 4, kForced),
    Prop("dibitmap", ipropPictureType, 6, kForced), Prop("wbitmap", ipropPictureType, 7, kForced),
    Prop("wmetafile", ipropMetafile, 1), Prop("picbmp", ipropPicBmp, 1),
    Prop("objemb", ipropObjType, 0, kForced), Prop("objlink", ipropObjType, 1, kForced),
    Prop("objautlink", ipropObjType, 2, kForced), Prop("objsub", ipropObjType, 3, kForced),
    Prop("objpub", ipropObjType, 4, kForced), Prop("objicemb", ipropObjType, 5, kForced),
    Prop("objhtml", ipropObjType, 6, kForced), Prop("objocx", ipropObjType, 7, kForced),
    Prop("objw", ipropObjWidth), Prop("objh", ipropObjHeight),
    // Paragraph numbering of the older \pn kind.
    Prop("pnseclvl", ipropPNSecLvl, 1), Prop("pnlvl", ipropPNLevel, 1),
    Prop("pnlvlbody", ipropPNLevel, 10, kForced), Prop("pnlvlblt", ipropPNLevel, 11, kForced),
    Prop("pnhang", ipropPNHanging, 1), Prop("pndec", ipropPNType, 1, kForced),
    Prop("pnlcltr", ipropPNType, 2, kForced), Prop("pnucltr", ipropPNType, 3, kForced),
    Prop("pnlcrm", ipropPNType, 4, kForced), Prop("pnucrm", ipropPNType, 5, kForced),
    Prop("pnb", ipropPNBold, 1), Prop("pni", ipropPNItalic, 1), Prop("pnul", ipropPNUnderline, 1),
    Prop("pnuld", ipropPNUnderline, 1), Prop("pnuldash", ipropPNUnderline, 1),
    Prop("pnuldashd", ipropPNUnderline, 1), Prop("pnuldashdd", ipropPNUnderline, 1),
    Prop("pnuldb", ipropPNUnderline, 1), Prop("pnulhair", ipropPNUnderline, 1),
    Prop("pnulth", ipropPNUnderline, 1), Prop("pnulw", ipropPNUnderline, 1),
    Prop("pnulwave", ipropPNUnderline, 1), Prop("pnulnone", ipropPNUnderline, 0, kForced),
    Prop("pnstrike", ipropPNStrike, 1), Prop("pncf", ipropPNColor), Prop("pnf", ipropPNF),
    Prop("pnfs", ipropPNFontSize), Prop("pnindent", ipropPNIndent), Prop("pnsp", ipropPNSp),
    Prop("pnql", ipropPNAlign, 0, kForced), Prop("pnqr", ipropPNAlign, 1, kForced),
    Prop("pnqc", ipropPNAlign, 2, kForced), Prop("pnstart", ipropPNStart, 1),
    // Lists of the Word 97 kind.
    Prop("listid", ipropListId), Prop("listsimple", ipropListSimple, 1),
    Prop("levelstartat", ipropLevelStartAt, 1), Prop("levelnfc", ipropLevelNumberType),
    Prop("leveljc", ipropLevelJustify), Prop("levelold", ipropLevelOld, 1),
    Prop("levelindent", ipropLevelIndent), Prop("levelspace", ipropLevelSpace),
    Prop("levelfollow", ipropLevelFollow), Prop("levellegal", ipropLevelLegal, 1),
    Prop("levelnorestart", ipropLevelNoRestart, 1), Prop("listoverridecount", ipropLOCount),
    Prop("listoverridestartat", ipropLOStart, 1),
};

// Byte-wise ordering: std::string_view compares with char_traits<char>, whose lt is
// defined on unsigned char, so no locale and no sign of char is involved.
constexpr bool RowLess(const TRVRTFsymbol& a, const TRVRTFsymbol& b) {
  // This order has to agree with CompareBytes, or the bisection would turn the wrong way and miss
  // words. A word sorts before its own extensions, so "b" comes before "bin". Symbols do not form
  // one group: the backslash (92) comes before the lower-case letters and the braces (123 and 125)
  // after them.
  return a.ControlWord < b.ControlWord;
}

// Taken from the array itself, so a new row needs no other change here. The count has to stay
// within 65535, because FirstByteRanges stores row positions in 16 bits.
constexpr std::size_t kRowCount = std::size(kRows);

// Sorts on the first call and returns the same array from then on. Row positions therefore stay
// fixed while the program runs, which lets FindKeyword return a plain index and RangesByFirstByte
// keep positions.
const std::array<TRVRTFsymbol, kRowCount>& SortedRows() {
  // A local static is initialised once, even when several threads make the first call together,
  // and it is ready whenever another static initialiser asks for it.
  static const auto sorted = [] {
    std::array<TRVRTFsymbol, kRowCount> rows;
    // kRows is constant and cannot be sorted in place. Copying is cheap, as each row holds a view
    // of a string literal and not the characters themselves.
    std::copy(std::begin(kRows), std::end(kRows), rows.begin());
    // std::sort does not keep the order of equal elements, so the place of a row in kRows cannot
    // be used to give it priority over another with the same word.
    std::sort(rows.begin(), rows.end(), RowLess);
    return rows;
  }();
  return sorted;
}

// Rows [begin, end) whose word starts with each byte, so a lookup bisects only among the
// words with the right first byte.
struct FirstByteRanges {
  // A begin of 0 is a real position, that of the first sorted row, so it cannot show that a byte
  // has no words.
  std::array<std::uint16_t, 256> begin{};
  // One past the last row for the byte, thus at least 1 when there is one; 0 means that no word
  // starts with this byte.
  std::array<std::uint16_t, 256> end{};
};

// Relies on the sort having put words with the same first byte next to each other, so that one
// pair of positions describes them all. It has to use SortedRows and not kRows, because the
// positions index the sorted array.
const FirstByteRanges& RangesByFirstByte() {
  static const FirstByteRanges ranges = [] {
    FirstByteRanges r;
    const auto& rows = SortedRows();
    // Going backwards, the first row met for a byte fixes its end, and each further one moves
    // begin down. For words at rows 40 to 42, row 42 sets end to 43 and begin to 42, then rows 41
    // and 40 lower begin to 40. The test comes before the decrement, so row 0 is visited and the
    // unsigned index is never used after wrapping.
    for (std::size_t i = rows.size(); i-- > 0;) {
      // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
      const auto first = static_cast<unsigned char>(rows[i].ControlWord[0]);
      // The stored value is at least 1, so a zero reliably means that end has not been set yet.
      if (r.end[first] == 0) r.end[first] = static_cast<std::uint16_t>(i + 1);
      r.begin[first] = static_cast<std::uint16_t>(i);
    }
    return r;
  }();
  return ranges;
}

// Byte-wise three-way comparison; inlined, as keywords are short.
int CompareBytes(std::string_view a, std::string_view b) {
  // Only the common length is compared byte by byte; reading further would run past the shorter
  // word.
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, in line with RowLess: byte 0xE4 ranks above "z" whether or not char is
    // signed.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // With equal common bytes the shorter word is the lesser: "cell" against "cellx" gives -1, and
  // the reverse gives 1.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

// The span refers to the static array and stays valid until the program ends. Its positions are
// the ones FindKeyword returns, which is how TranslateKeyword gets from a word to its row.
std::span<const TRVRTFsymbol> KeywordTable() {
  // Builds the ranges, and through them the sorted rows, so that one early call does all the setup
  // and later lookups only search.
  RangesByFirstByte();
  return SortedRows();
}

// Returns the position of the word in KeywordTable(), or -1 when it has no row. The word comes
// without its backslash and number. Case counts, and a mere beginning of a keyword does not match.
int FindKeyword(std::string_view word) {
  // An empty word has no first byte to look up below.
  if (word.empty()) return -1;
  const auto& rows = SortedRows();
  const auto& ranges = RangesByFirstByte();
  const auto first = static_cast<unsigned char>(word[0]);
  // Without this test an unknown first byte would give lo = 0 and hi = -1, and rows[0] would be
  // compared for nothing.
  if (ranges.end[first] == 0) return -1;
  int lo = ranges.begin[first];
  // Unlike the stored end, hi is inclusive: it names the last row that may match.
  int hi = ranges.end[first] - 1;
  // Stops when lo and hi are equal or next to each other. Since a bound moves to mid and not past
  // it, going on with a distance of 1 would give mid = lo and could loop forever. Example with the
  // five words in "w": for "wmetafile", mid falls on "wbmplanes" and then on "wbmwidthbytes", both
  // lesser, which leaves lo on "wbmwidthbytes" and hi on "wmetafile".
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const int cmp = CompareBytes(rows[mid].ControlWord, word);
    // A hit on the middle row ends the search early, without narrowing down to two rows.
    if (cmp == 0) return mid;
    if (cmp < 0) {
      lo = mid;
    } else {
      // The word sorts before the middle row, so the upper rows drop out; mid stays as the bound
      // although it has already been ruled out.
      hi = mid;
    }
  }
  // The loop never compares the outermost rows of a range, so both bounds are checked here. This
  // is also where a byte with a single word is settled: for "v", lo equals hi and the loop does
  // not run.
  if (rows[lo].ControlWord == word) return lo;
  // With a single row left, hi is the row just compared and needs no second look.
  if (hi != lo && rows[hi].ControlWord == word) return hi;
  // For "wbmpx" the bounds end on "wbmplanes" and "wbmwidthbytes"; neither is equal, so the word
  // is unknown and TranslateKeyword ignores it or, after \*, skips its destination.
  return -1;
}

}  // namespace rtf
