package qmx;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.jar.Manifest;
import javax.imageio.ImageIO;

/**
 * Runs the packing tool on small tiles in a scratch folder laid out like the program folder,
 * and checks the package a phone would receive: entry order, descriptor, class files.
 * The argument is the installed qmx/ folder.
 */
public final class PacksmithTest {
    private static final String[] INSTALLED = {"MANIFEST.MF", "Sheetview.class", "Sheetpaint.class", "Sheetmath.class",
                                                "Sheetlist.class"};
    private static final String[] SUITE_KEYS = {"MIDlet-Name", "MIDlet-Version", "MIDlet-Vendor"};
    private static final int LOCAL_HEADER = 0x04034b50;
    private static final int DATA_DESCRIPTOR_FLAG = 8;
    private static final int HIGHEST_CLDC_MAJOR = 49;
    private static final String CONTENTS = Sheetmath.CONTENTS_ENTRY.substring(1);
    // 2027-01-03 19:30 UTC, the packing time the tool is given.
    private static final long PACKED_AT = 1799004600L;

    private final Check check = new Check();
    private final File installed;
    private final File folder;

    private PacksmithTest(File installed) throws IOException {
        this.installed = installed;
        this.folder = Files.createTempDirectory("packsmith").toFile();
        File qmx = new File(folder, "qmx");
        qmx.mkdirs();
        for (String name : INSTALLED) {
            Files.copy(new File(installed, name).toPath(), new File(qmx, name).toPath());
        }
        new File(folder, "pngs").mkdirs();
    }

    public static void main(String[] args) throws IOException {
        PacksmithTest test = new PacksmithTest(new File(args[0]));
        test.packageHoldsManifestTilesAndViewer();
        test.blanksAndColonsInTheNameStayData();
        test.packingTwiceReplacesThePackage();
        test.problemsEndWithOneLineAndNoPackage();
        test.aLargeGridComesAsAListFile();
        test.theSheetEndsBelowItsInkAndNamesItsBook();
        test.theHeadingsBecomeTheContentsEntry();
        test.aLargePackageSplitsIntoVolumes();
        test.aVolumeEndsBetweenLinesWhereItCan();
        test.check.finish();
    }

    private void packageHoldsManifestTilesAndViewer() throws IOException {
        List<String> tiles = writeTiles("pngs/one", 2, 1, 120, 160);
        Result r = pack("story:pngs/one2x1_", tiles);
        check.equal(0, r.status, "exit status; stderr " + r.err);
        checkPackage("story", tiles);
        Map<String, String> jad = readJad(new File(folder, "story.jad"));
        check.equal("pngs/one2x1_", jad.get("Sheet-Prefix"), "prefix for the viewer");
        check.equal("2", jad.get("Sheet-Rows"), "rows");
        check.equal("1", jad.get("Sheet-Columns"), "columns");
        check.equal("120", jad.get("Sheet-Tile-Width"), "tile width");
        check.equal("160", jad.get("Sheet-Tile-Height"), "tile height");
        check.equal("story", jad.get("MIDlet-Name"), "the suite is named after the package");
        check.equal("story, /icon.png, qmx.Sheetview", jad.get("MIDlet-1"), "the launcher entry, with its icon");
        check.equal("/icon.png", jad.get("MIDlet-Icon"), "the suite's icon");
        check.equal("2", jad.get("Sheet-Digits"), "digits of row and column in the names");
        check.equal("MIDP-2.0", jad.get("MicroEdition-Profile"), "profile");
        check.equal("CLDC-1.0", jad.get("MicroEdition-Configuration"), "configuration: nothing needs 1.1");
        check.equal("27.0.77", jad.get("MIDlet-Version"), "the version grows with the packing time");
        long[][] times = {
            {1798761600L, 0}, {1799004600L, 77}, {1830297599L, 9999}, {1830297600L, 280000},
        };
        for (long[] t : times) {
            String expected = t[1] == 280000 ? "28.0.0" : "27." + t[1] / 100 + "." + t[1] % 100;
            check.equal(expected, Packsmith.suiteVersion(t[0]), "version packed at " + t[0]);
        }
        check.that(!jad.containsKey("Sheet-Volume"), "a package that is not split says nothing of volumes");
    }

    private void blanksAndColonsInTheNameStayData() throws IOException {
        List<String> tiles = writeTiles("pngs/a b:c", 1, 2, 8, 8);
        Result r = pack("my, story:pngs/a b:c1x2_", tiles);
        check.equal(0, r.status, "exit status with blanks; stderr " + r.err);
        checkPackage("my, story", tiles);
        Map<String, String> jad = readJad(new File(folder, "my, story.jad"));
        check.equal("my%2C%20story.jar", jad.get("MIDlet-Jar-URL"), "the jar's URL is escaped");
        check.equal("my_ story", jad.get("MIDlet-Name"), "a comma cannot reach MIDlet-1");
    }

    private void packingTwiceReplacesThePackage() throws IOException {
        List<String> small = writeTiles("pngs/twice", 1, 1, 8, 8);
        check.equal(0, pack("again:pngs/twice1x1_", small).status, "first pack");
        List<String> big = writeTiles("pngs/twice", 3, 1, 64, 64);
        check.equal(0, pack("again:pngs/twice3x1_", big).status, "second pack");
        checkPackage("again", big);
    }

    private void problemsEndWithOneLineAndNoPackage() throws IOException {
        List<String> tiles = writeTiles("pngs/bad", 1, 1, 8, 8);
        Files.write(new File(folder, "pngs/text1x1_0101.png").toPath(), "not a picture".getBytes(StandardCharsets.UTF_8));
        String[] tail = {"qmx/Sheetview.class", "qmx/Sheetpaint.class"};
        Object[][] cases = {
            {"too few arguments", new String[] {"x:pngs/bad1x1_", "qmx/MANIFEST.MF"}, "at least 5 arguments"},
            {"missing picture", args("x:pngs/gone1x1_", "pngs/gone1x1_0101.png", tail), "pngs/gone1x1_0101.png"},
            {"missing manifest", new String[] {"x:pngs/bad1x1_", "qmx/NONE.MF", tiles.get(0), tail[0], tail[1]}, "NONE.MF"},
            {"missing viewer class", new String[] {"x:pngs/bad1x1_", "qmx/MANIFEST.MF", tiles.get(0), "qmx/Gone.class", tail[1]}, "Gone.class"},
            {"not a picture", args("x:pngs/text1x1_", "pngs/text1x1_0101.png", tail), "not a PNG picture"},
            {"no colon", args("xpngs/bad1x1_", tiles.get(0), tail), "NAME:PREFIX"},
            {"prefix not starting the pictures", args("x:pngs/other1x1_", tiles.get(0), tail), "NAME:PREFIX"},
            {"name with a folder", args("../x:pngs/bad1x1_", tiles.get(0), tail), "plain file name"},
            {"pictures out of order", new String[] {"x:pngs/bad1x2_", "qmx/MANIFEST.MF", "pngs/bad1x2_0102.png", "pngs/bad1x2_0101.png", tail[0], tail[1]}, "should be"},
            {"no grid in the prefix", args("x:pngs/bad", tiles.get(0), tail), "ROWSxCOLUMNS_"},
            {"picture outside the folder", args("x:/tmp/none1x1_", "/tmp/none1x1_0101.png", tail), "inside the current folder"},
        };
        for (Object[] c : cases) {
            Result r = pack((String[]) c[1]);
            check.that(r.status != 0, c[0] + ": non-zero exit status");
            check.that(r.err.startsWith("Packsmith: ") && r.err.contains((String) c[2]) && r.err.indexOf('\n') == r.err.length() - 1,
                       c[0] + ": one clear line, got " + r.err);
            check.that(!new File(folder, "x.jar").exists() && !new File(folder, "x.jad").exists(), c[0] + ": no package");
        }
        // A package that cannot be written: its temporary name is taken by a folder.
        File blocked = new File(folder, "x.jar.part");
        blocked.mkdirs();
        Result r = pack(args("x:pngs/bad1x1_", tiles.get(0), tail));
        check.that(r.status != 0 && r.err.contains("cannot write"), "unwritable package: " + r.err);
        check.that(!new File(folder, "x.jar").exists() && !new File(folder, "x.jad").exists(), "unwritable: no package");
        blocked.delete();
    }

    private void aLargeGridComesAsAListFile() throws IOException {
        List<String> tiles = writeTiles("pngs/big", 101, 1, 4, 4);
        check.equal("pngs/big101x1_001001.png", tiles.get(0), "a grid past 99 rows widens both fields");
        File list = new File(folder, "pngs/big.list");
        Files.write(list.toPath(), (String.join("\n", tiles) + "\n").getBytes(StandardCharsets.UTF_8));
        Result r = pack(args("big:pngs/big101x1_", "@pngs/big.list", new String[] {"qmx/Sheetview.class", "qmx/Sheetpaint.class"}));
        check.equal(0, r.status, "exit status with a list file; stderr " + r.err);
        checkPackage("big", tiles);

        List<String> one = writeTiles("pngs/nl", 1, 1, 4, 4);
        Result bad = pack(args("nl\nSheet-Rows: 9:pngs/nl1x1_", one.get(0), new String[] {"qmx/Sheetview.class", "qmx/Sheetpaint.class"}));
        check.that(bad.status != 0 && bad.err.contains("plain file name"), "a line break cannot reach the descriptor: " + bad.err);
    }

    private void theSheetEndsBelowItsInkAndNamesItsBook() throws IOException {
        // Three rows of white tiles; ink only in the middle row, down to its line 20.
        List<String> tiles = writeTiles("pngs/ink", 3, 2, 30, 40);
        for (String tile : tiles) {
            paint(tile, 30, 40, tile.endsWith("_0201.png") ? 20 : -1, 0);
        }
        check.equal(0, pack("ink:pngs/ink3x2_", tiles).status, "packing the inked sheet");
        Map<String, String> jad = readJad(new File(folder, "ink.jad"));
        check.equal(Integer.toString(40 + 21 + Packsmith.INK_MARGIN), jad.get("Sheet-Height"),
                    "the sheet ends a margin below its last ink");
        check.equal("3", jad.get("Sheet-Rows"), "the blank row is still packed");
        checkPackage("ink", tiles);
        String book = jad.get("Sheet-Book");
        check.equal(0, pack("ink:pngs/ink3x2_", tiles).status, "packing it again");
        check.equal(book, readJad(new File(folder, "ink.jad")).get("Sheet-Book"), "the same tiles are the same book");
        paint(tiles.get(5), 30, 40, 39, 0);
        check.equal(0, pack("ink:pngs/ink3x2_", tiles).status, "packing a changed sheet");
        Map<String, String> changed = readJad(new File(folder, "ink.jad"));
        check.that(book != null && !book.equals(changed.get("Sheet-Book")), "a changed tile makes another book");
        check.equal("120", changed.get("Sheet-Height"), "ink on the last line keeps the whole sheet");
    }

    private void theHeadingsBecomeTheContentsEntry() throws IOException {
        List<String> tiles = writeTiles("pngs/toc", 2, 1, 8, 8);
        File headings = new File(folder, "pngs/toc.headings");
        Files.write(headings.toPath(), "1\t0\tIntroduction\n2\t9\t\u00dcber \u00absoft\u00bb keys\n\n".getBytes(StandardCharsets.UTF_8));
        List<String> args = new ArrayList<>(Arrays.asList("--contents", "pngs/toc.headings", "toc:pngs/toc2x1_", "qmx/MANIFEST.MF"));
        args.addAll(tiles);
        args.addAll(Arrays.asList("qmx/Sheetview.class", "qmx/Sheetpaint.class"));
        Result r = pack(args.toArray(new String[0]));
        check.equal(0, r.status, "packing with contents; stderr " + r.err);
        checkPackage("toc", tiles, true);
        DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(readEntries(new File(folder, "toc.jar")).get(CONTENTS)));
        check.equal(2, in.readInt(), "two headings");
        List<Object> first = Arrays.asList(in.readUnsignedByte(), in.readInt(), in.readUnsignedShort(), in.readUTF());
        List<Object> second = Arrays.asList(in.readUnsignedByte(), in.readInt(), in.readUnsignedShort(), in.readUTF());
        check.equal(Arrays.asList(1, 0, 0, "Introduction"), first, "level, line, volume (none) and text");
        check.equal(Arrays.asList(2, 9, 0, "\u00dcber \u00absoft\u00bb keys"), second, "any text a phone can show");
        check.that(in.read() < 0, "and nothing after them");

        Files.write(headings.toPath(), "1\tten\tIntroduction\n".getBytes(StandardCharsets.UTF_8));
        r = pack(args.toArray(new String[0]));
        check.that(r.status == Packsmith.EXIT_USAGE && r.err.contains("line 1 is not LEVEL TAB Y TAB TEXT"),
                   "a damaged headings file is refused in one line: " + r.err);
    }

    private void aLargePackageSplitsIntoVolumes() throws IOException {
        // Seven rows of two noisy tiles: each picture some 5 KB that compression cannot shrink.
        List<String> tiles = writeTiles("pngs/vol", 7, 2, 40, 40);
        for (int i = 0; i < tiles.size(); i++) {
            paint(tiles.get(i), 40, 40, 39, i + 1);
        }
        File headings = new File(folder, "pngs/vol.headings");
        Files.write(headings.toPath(), "1\t0\tOne\n1\t130\tFour\n1\t279\tSeven\n".getBytes(StandardCharsets.UTF_8));
        long all = 0;
        for (String tile : tiles) {
            all += new File(folder, tile).length();
        }
        List<String> args = new ArrayList<>(Arrays.asList("--volume", "1M", "--contents", "pngs/vol.headings",
                                                          "vol:pngs/vol7x2_", "qmx/MANIFEST.MF"));
        args.addAll(tiles);
        args.addAll(Arrays.asList("qmx/Sheetview.class", "qmx/Sheetpaint.class"));
        Result r = pack(args.toArray(new String[0]));
        check.that(r.status == 0 && new File(folder, "vol.jar").isFile(), "a package below the size stays whole: " + r.err);
        check.that(!readJad(new File(folder, "vol.jad")).containsKey("Sheet-Volume"), "and is no volume");
        // What every volume holds besides its tiles, and room for a third of the tiles.
        long limit = new File(folder, "vol.jar").length() - all + all / 3 + 2000;
        new File(folder, "vol.jar").delete();
        new File(folder, "vol.jad").delete();
        args.set(1, Long.toString(limit));
        r = pack(args.toArray(new String[0]));
        check.equal(0, r.status, "packing in volumes of " + limit + " bytes; stderr " + r.err);
        check.that(!new File(folder, "vol.jar").exists(), "no whole package beside the volumes");
        List<String> seen = new ArrayList<>();
        int volumes = 0;
        int nextRow = 0;
        List<Integer> headingVolumes = null;
        for (int v = 1; new File(folder, "vol-" + v + ".jar").exists(); v++) {
            volumes = v;
            File jar = new File(folder, "vol-" + v + ".jar");
            Map<String, String> jad = readJad(new File(folder, "vol-" + v + ".jad"));
            check.that(jar.length() <= limit, "volume " + v + " is " + jar.length() + " bytes, at most " + limit);
            int first = Integer.parseInt(jad.get("Sheet-First-Row"));
            int count = Integer.parseInt(jad.get("Sheet-Volume-Rows"));
            check.equal(nextRow, first, "volume " + v + " goes on where the one before ended");
            nextRow = first + count;
            List<String> own = tiles.subList(2 * first, 2 * nextRow);
            checkPackage("vol-" + v, own, true);
            seen.addAll(own);
            check.equal(Integer.toString(v), jad.get("Sheet-Volume"), "volume number");
            check.equal("vol", jad.get("Sheet-Package"), "the name the volumes share");
            check.equal("vol-" + v, jad.get("MIDlet-Name"), "each volume is a suite of its own");
            check.equal("vol-" + v + ".jar", jad.get("MIDlet-Jar-URL"), "and its own jar");
            check.equal("7", jad.get("Sheet-Rows"), "the whole book's rows");
            DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(readEntries(jar).get(CONTENTS)));
            List<Integer> where = new ArrayList<>();
            for (int h = in.readInt(); h > 0; h--) {
                in.readUnsignedByte();
                int y = in.readInt();
                where.add(in.readUnsignedShort());
                check.that(where.get(where.size() - 1) != v || (y / 40 >= first && y / 40 < nextRow),
                           "a heading said to be in volume " + v + " is in its rows");
                in.readUTF();
            }
            check.equal(3, where.size(), "every volume lists the whole book's headings");
            headingVolumes = where;
        }
        check.equal(Arrays.asList(1, volumeOfRow(folder, 130 / 40, volumes), volumes), headingVolumes,
                    "the first heading is in the first volume, the last in the last, the one on row 4 in its own");
        check.equal(tiles, seen, "every tile in exactly one volume, in order");
        check.that(volumes >= 3, volumes + " volumes");
        for (int v = 1; v <= volumes; v++) {
            check.equal(Integer.toString(volumes), readJad(new File(folder, "vol-" + v + ".jad")).get("Sheet-Volumes"),
                        "volume " + v + " knows how many there are");
        }

        Object[][] refused = {
            {"3000", "too small: a volume holding row 1"},
            {"1X", "--volume needs a size"},
            {"-5K", "--volume needs a size"},
        };
        for (Object[] c : refused) {
            for (File f : folder.listFiles()) {
                if (f.getName().startsWith("vol")) {
                    f.delete();
                }
            }
            args.set(1, (String) c[0]);
            r = pack(args.toArray(new String[0]));
            check.that(r.status == Packsmith.EXIT_USAGE && r.err.contains((String) c[1]) && r.err.indexOf('\n') == r.err.length() - 1,
                       "--volume " + c[0] + " is refused in one line: " + r.err);
            check.that(!new File(folder, "vol-1.jar").exists() && !new File(folder, "vol.jar").exists(),
                       "--volume " + c[0] + ": no package");
        }
    }

    private void aVolumeEndsBetweenLinesWhereItCan() throws IOException {
        // Five rows of noise (ink across every seam) but for the seam above the third row.
        List<String> tiles = writeTiles("pngs/seam", 5, 1, 40, 40);
        for (int i = 0; i < tiles.size(); i++) {
            paint(tiles.get(i), 40, 40, 39, i + 1);
            BufferedImage tile = ImageIO.read(new File(folder, tiles.get(i)));
            for (int x = 0; x < 40; x++) {
                if (i == 1) {
                    tile.setRGB(x, 39, 0xFFFFFF);
                } else if (i == 2) {
                    tile.setRGB(x, 0, 0xFFFFFF);
                }
            }
            ImageIO.write(tile, "png", new File(folder, tiles.get(i)));
        }
        List<String> args = new ArrayList<>(Arrays.asList("--volume", "1M", "seam:pngs/seam5x1_", "qmx/MANIFEST.MF"));
        args.addAll(tiles);
        args.addAll(Arrays.asList("qmx/Sheetview.class", "qmx/Sheetpaint.class"));
        check.equal(0, pack(args.toArray(new String[0])).status, "packing the seams whole");
        long tileBytes = 0;
        for (String tile : tiles) {
            tileBytes += new File(folder, tile).length();
        }
        // Room for three and a half rows: the first volume could hold three, and holds two.
        long limit = new File(folder, "seam.jar").length() - tileBytes + tileBytes * 7 / 10;
        args.set(1, Long.toString(limit));
        Result r = pack(args.toArray(new String[0]));
        check.equal(0, r.status, "packing in volumes of " + limit + "; " + r.err);
        check.equal("2", readJad(new File(folder, "seam-1.jad")).get("Sheet-Volume-Rows"),
                    "the first volume ends at the seam no line crosses");
    }

    /** The volume whose rows hold row (from 0). */
    private static int volumeOfRow(File folder, int row, int volumes) throws IOException {
        for (int v = 1; v <= volumes; v++) {
            Map<String, String> jad = readJad(new File(folder, "vol-" + v + ".jad"));
            int first = Integer.parseInt(jad.get("Sheet-First-Row"));
            if (row >= first && row < first + Integer.parseInt(jad.get("Sheet-Volume-Rows"))) {
                return v;
            }
        }
        return 0;
    }

    /** A white tile, ink (black) on line inkLine unless -1, and with noise seeded by noise when not 0. */
    private void paint(String name, int width, int height, int inkLine, int noise) throws IOException {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        java.util.Random random = new java.util.Random(noise);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                image.setRGB(x, y, noise != 0 ? random.nextInt(0x1000000) : y == inkLine && x == width / 2 ? 0 : 0xFFFFFF);
            }
        }
        if (noise != 0) {
            image.setRGB(0, 0, 0xFFFFFF);
        }
        ImageIO.write(image, "png", new File(folder, name));
    }

    private static String[] args(String first, String picture, String[] tail) {
        return new String[] {first, "qmx/MANIFEST.MF", picture, tail[0], tail[1]};
    }

    // ---- the package as a phone sees it

    private void checkPackage(String name, List<String> tiles) throws IOException {
        checkPackage(name, tiles, false);
    }

    private void checkPackage(String name, List<String> tiles, boolean contents) throws IOException {
        File jar = new File(folder, name + ".jar");
        File jad = new File(folder, name + ".jad");
        check.that(jar.isFile() && jad.isFile(), name + ": both files written");
        check.that(!new File(folder, name + ".jar.part").exists(), name + ": no leftovers");
        List<String> expected = new ArrayList<>();
        expected.add("META-INF/MANIFEST.MF");
        expected.addAll(tiles);
        expected.addAll(Arrays.asList("qmx/Sheetview.class", "qmx/Sheetpaint.class", "qmx/Sheetmath.class",
                                      "qmx/Sheetlist.class"));
        if (contents) {
            expected.add(CONTENTS);
        }
        expected.add(Packsmith.ICON_ENTRY);
        Map<String, byte[]> entries = readEntries(jar);
        check.equal(expected, new ArrayList<>(entries.keySet()), name + ": entries in order, manifest first");
        check.that(pngSize(entries.get(Packsmith.ICON_ENTRY)) == Launcher.SIZE, name + ": a square launcher icon");
        for (String tile : tiles) {
            check.that(Arrays.equals(Files.readAllBytes(new File(folder, tile).toPath()), entries.get(tile)),
                       name + ": " + tile + " packed byte for byte");
        }
        Map<String, String> descriptor = readJad(jad);
        check.equal(Long.toString(jar.length()), descriptor.get("MIDlet-Jar-Size"), name + ": MIDlet-Jar-Size");
        Manifest manifest = new Manifest(new java.io.ByteArrayInputStream(entries.get("META-INF/MANIFEST.MF")));
        for (Map.Entry<Object, Object> e : manifest.getMainAttributes().entrySet()) {
            String key = e.getKey().toString();
            if (!key.equals("Manifest-Version")) {
                check.equal(e.getValue(), descriptor.get(key), name + ": jad agrees with the manifest on " + key);
            }
        }
        for (String key : SUITE_KEYS) {
            check.that(descriptor.get(key) != null, name + ": " + key + " present");
        }
        for (String entry : expected) {
            if (entry.endsWith(".class")) {
                checkClassForPhone(entry, entries.get(entry));
            }
        }
    }

    /** Walks the local headers: phones read them front to back and some cannot handle data descriptors. */
    private Map<String, byte[]> readEntries(File jar) throws IOException {
        ByteBuffer zip = ByteBuffer.wrap(Files.readAllBytes(jar.toPath())).order(ByteOrder.LITTLE_ENDIAN);
        Map<String, byte[]> entries = new LinkedHashMap<>();
        while (zip.remaining() >= 4 && zip.getInt(zip.position()) == LOCAL_HEADER) {
            int start = zip.position();
            int flags = zip.getShort(start + 6) & 0xFFFF;
            int size = zip.getInt(start + 18);
            int nameLength = zip.getShort(start + 26) & 0xFFFF;
            int extraLength = zip.getShort(start + 28) & 0xFFFF;
            byte[] name = new byte[nameLength];
            zip.position(start + 30);
            zip.get(name);
            zip.position(zip.position() + extraLength);
            byte[] data = new byte[size];
            zip.get(data);
            String entry = new String(name, StandardCharsets.UTF_8);
            check.that((flags & DATA_DESCRIPTOR_FLAG) == 0, entry + ": sizes in the local header");
            entries.put(entry, data);
        }
        return entries;
    }

    /** The width of a PNG picture when it is square, else -1. */
    private static int pngSize(byte[] png) {
        ByteBuffer b = ByteBuffer.wrap(png);
        return png.length > 24 && b.getInt(16) == b.getInt(20) ? b.getInt(16) : -1;
    }

    private void checkClassForPhone(String entry, byte[] bytes) throws IOException {
        ClassFacts facts = ClassFacts.read(bytes);
        check.that(facts.floatingPoint.isEmpty(), entry + ": integers only, found " + facts.floatingPoint);
        check.that(facts.major <= HIGHEST_CLDC_MAJOR, entry + ": class version " + facts.major);
        check.that(facts.methodsLackingStackMap.isEmpty(),
                   entry + ": StackMap on every branching method, missing on " + facts.methodsLackingStackMap);
        check.that(facts.branchingMethods > 0, entry + ": the check saw branches at all");
    }

    private static Map<String, String> readJad(File jad) throws IOException {
        Map<String, String> values = new LinkedHashMap<>();
        for (String line : Files.readAllLines(jad.toPath(), StandardCharsets.UTF_8)) {
            int colon = line.indexOf(": ");
            if (colon > 0) {
                values.put(line.substring(0, colon), line.substring(colon + 2));
            }
        }
        return values;
    }

    // ---- running the tool

    private static final class Result {
        int status;
        String err;
    }

    private Result pack(String first, List<String> tiles) {
        List<String> args = new ArrayList<>();
        args.add(first);
        args.add("qmx/MANIFEST.MF");
        args.addAll(tiles);
        args.add("qmx/Sheetview.class");
        args.add("qmx/Sheetpaint.class");
        return pack(args.toArray(new String[0]));
    }

    private Result pack(String[] args) {
        return run(args, folder);
    }

    private static Result run(String[] args, File where) {
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Result r = new Result();
        try (PrintStream errStream = new PrintStream(err, true, "UTF-8")) {
            r.status = Packsmith.run(args, where, errStream, PACKED_AT);
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
        r.err = new String(err.toByteArray(), StandardCharsets.UTF_8);
        return r;
    }

    private List<String> writeTiles(String label, int rows, int columns, int width, int height) throws IOException {
        List<String> names = new ArrayList<>();
        for (int r = 1; r <= rows; r++) {
            for (int c = 1; c <= columns; c++) {
                int digits = Sheetmath.tileNumberDigits(rows, columns);
                String name = label + rows + "x" + columns + "_" + Sheetmath.zeroPadded(r, digits)
                    + Sheetmath.zeroPadded(c, digits) + ".png";
                BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
                image.setRGB(0, 0, 0x10000 * r + c);
                File file = new File(folder, name);
                File part = new File(folder, name + ".tmp");
                ImageIO.write(image, "png", part);
                Files.move(part.toPath(), file.toPath(), StandardCopyOption.REPLACE_EXISTING);
                names.add(name);
            }
        }
        return names;
    }
}
