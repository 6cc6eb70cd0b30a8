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

    private static String[] args(String first, String picture, String[] tail) {
        return new String[] {first, "qmx/MANIFEST.MF", picture, tail[0], tail[1]};
    }

    // ---- the package as a phone sees it

    private void checkPackage(String name, List<String> tiles) throws IOException {
        File jar = new File(folder, name + ".jar");
        File jad = new File(folder, name + ".jad");
        check.that(jar.isFile() && jad.isFile(), name + ": both files written");
        check.that(!new File(folder, name + ".jar.part").exists(), name + ": no leftovers");
        List<String> expected = new ArrayList<>();
        expected.add("META-INF/MANIFEST.MF");
        expected.addAll(tiles);
        expected.addAll(Arrays.asList("qmx/Sheetview.class", "qmx/Sheetpaint.class", "qmx/Sheetmath.class",
                                      "qmx/Sheetlist.class", Packsmith.ICON_ENTRY));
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
