package qmx;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.jar.Attributes;
import java.util.jar.Manifest;
import java.util.zip.CRC32;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.imageio.ImageIO;

/**
 * Builds the phone package from the tiles. Called by Lumentile as
 *
 *   Packsmith [--contents FILE] [--volume BYTES] NAME:PREFIX MANIFEST PICTURE... VIEWERCLASS VIEWERCLASS
 *
 * in the folder where NAME.jar and NAME.jad are to appear. PREFIX is the common beginning
 * of the picture names and ends with the grid, ROWS "x" COLUMNS "_"; the pictures come in
 * reading order. A picture argument "@FILE" stands for the names in FILE, one a line: a grid
 * of thousands of tiles does not fit on a command line.
 *
 * --contents names the book's headings, one a line as LEVEL TAB Y TAB TEXT (UTF-8, Y in the
 * tiles' pixels from the page top); the viewer's contents screen lists them. --volume splits
 * a package larger than BYTES into NAME-1.jar/.jad, NAME-2.jar/.jad ..., each at most BYTES,
 * each holding a run of whole tile rows.
 *
 * Exit status 0 means every file was written; anything else was reported as one line on
 * stderr and left no half-written file behind.
 */
public final class Packsmith {
    static final int EXIT_OK = 0;
    static final int EXIT_FAILURE = 1;
    static final int EXIT_USAGE = 2;

    private static final String USAGE =
        "usage: Packsmith [--contents FILE] [--volume BYTES] NAME:PREFIX MANIFEST PICTURE... VIEWERCLASS VIEWERCLASS";
    private static final String CONTENTS_OPTION = "--contents";
    private static final String VOLUME_OPTION = "--volume";
    // Pixels of page kept below the last ink, so the last line does not sit on the screen's edge.
    static final int INK_MARGIN = 8;
    // The jar's own bytes around its entries: a local header and a central directory record
    // per entry (both with the name), and the end record.
    private static final int LOCAL_HEADER_BYTES = 30;
    private static final int CENTRAL_HEADER_BYTES = 46;
    private static final int END_RECORD_BYTES = 22;
    // The longest heading text kept; a phone's screen shows far less.
    private static final int HEADING_CHARACTERS = 200;
    // How many tile rows a volume may give up to end between two lines of text.
    private static final int SEAM_SEARCH_ROWS = 4;
    private static final String MANIFEST_ENTRY = "META-INF/MANIFEST.MF";
    // The launcher icon that MIDlet-1 and MIDlet-Icon of the manifest name.
    static final String ICON_ENTRY = "icon.png";
    private static final String VIEWER_PACKAGE = "qmx/";
    // Classes the two viewer classes need beside them; they sit in the same folder.
    private static final String[] VIEWER_COMPANIONS = {"Sheetmath.class", "Sheetlist.class"};
    private static final String[] JAD_FIRST_KEYS = {
        "MIDlet-Name", "MIDlet-Version", "MIDlet-Vendor", "MIDlet-1",
        "MicroEdition-Profile", "MicroEdition-Configuration"
    };
    private static final byte[] PNG_SIGNATURE = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    private static final int CLASS_MAGIC = 0xCAFEBABE;
    private static final int FIXED_ARGUMENTS = 4;

    /** A problem the caller can fix; its message is the one line we print. */
    static final class Failure extends Exception {
        private static final long serialVersionUID = 1L;
        final int status;

        Failure(int status, String message) {
            super(message);
            this.status = status;
        }
    }

    private static final class Picture {
        final File file;
        final String entry;

        Picture(File file, String entry) {
            this.file = file;
            this.entry = entry;
        }
    }

    private Packsmith() {
    }

    public static void main(String[] args) {
        System.exit(run(args, new File("").getAbsoluteFile(), System.err, packingTime()));
    }

    /** Now, or SOURCE_DATE_EPOCH for a build that must come out the same every time. */
    private static long packingTime() {
        String fixed = System.getenv("SOURCE_DATE_EPOCH");
        if (fixed != null) {
            try {
                return Long.parseLong(fixed.trim());
            } catch (NumberFormatException e) {
                // Not a time: take the clock's.
            }
        }
        return System.currentTimeMillis() / 1000;
    }

    /** Packs into folder; relative paths in args are read from there too. now is in seconds since 1970. */
    static int run(String[] args, File folder, PrintStream err, long now) {
        try {
            pack(args, folder, now);
            return EXIT_OK;
        } catch (Failure f) {
            err.println("Packsmith: " + f.getMessage());
            return f.status;
        } catch (IOException | RuntimeException e) {
            // Malformed input the library rejects (a damaged manifest, say) is still one line.
            err.println("Packsmith: " + e);
            return EXIT_FAILURE;
        }
    }

    static final class Heading {
        final int level;
        final int y;
        final String text;

        Heading(int level, int y, String text) {
            this.level = level;
            this.y = y;
            this.text = text;
        }
    }

    /** One package: the rows first .. end - 1 of the sheet, as volume number (0: the whole book). */
    static final class Volume {
        final int first;
        final int end;
        final int number;

        Volume(int first, int end, int number) {
            this.first = first;
            this.end = end;
            this.number = number;
        }
    }

    private static void pack(String[] allArgs, File folder, long now) throws Failure, IOException {
        List<String> argList = new ArrayList<>(Arrays.asList(allArgs));
        File contentsFile = null;
        long volumeBytes = 0;
        while (argList.size() >= 2 && (argList.get(0).equals(CONTENTS_OPTION) || argList.get(0).equals(VOLUME_OPTION))) {
            String option = argList.remove(0);
            String value = argList.remove(0);
            if (option.equals(CONTENTS_OPTION)) {
                contentsFile = resolve(folder, value);
            } else {
                volumeBytes = volumeBytes(value);
            }
        }
        String[] args = argList.toArray(new String[0]);
        if (args.length < FIXED_ARGUMENTS + 1) {
            throw new Failure(EXIT_USAGE, "expected at least 5 arguments; " + USAGE);
        }
        List<String> pictureArgs = expandLists(folder, Arrays.asList(args).subList(2, args.length - 2));
        String[] nameAndPrefix = splitNameAndPrefix(args[0], pictureArgs);
        String name = nameAndPrefix[0];
        String prefix = nameAndPrefix[1];
        int columns = columnsOf(prefix);
        int rows = pictureArgs.size() / columns;
        if (rows * columns != pictureArgs.size()) {
            throw new Failure(EXIT_USAGE, pictureArgs.size() + " pictures do not fill a grid of "
                + columns + " columns");
        }
        List<Picture> pictures = pictures(folder, pictureArgs, prefix, rows, columns);
        int[] tileSize = pngSize(pictures.get(0).file);
        for (Picture p : pictures) {
            if (!Arrays.equals(tileSize, pngSize(p.file))) {
                throw new Failure(EXIT_FAILURE, p.entry + " differs in size from the first picture");
            }
        }
        List<Picture> classes = viewerClasses(folder, args[args.length - 2], args[args.length - 1]);
        Manifest manifest = readManifest(resolve(folder, args[1]));
        List<Heading> headings = contentsFile == null ? null : readHeadings(contentsFile);
        Attributes main = manifest.getMainAttributes();
        describeSheet(main, name, prefix, rows, columns, tileSize);
        // The row and column fields have the same width in every name; the viewer builds names from it.
        int digits = (pictureArgs.get(0).length() - prefix.length() - ".png".length()) / 2;
        main.putValue(Sheetmath.DIGITS_KEY, Integer.toString(digits));
        main.putValue(Sheetmath.HEIGHT_KEY, Integer.toString(inkHeight(pictures, rows, columns, tileSize[1])));
        main.putValue(Sheetmath.BOOK_KEY, bookId(pictures, rows, columns, tileSize));
        main.putValue("MIDlet-Version", suiteVersion(now));

        byte[] icon = Launcher.icon();
        long[] rowBytes = new long[rows];
        for (int i = 0; i < pictures.size(); i++) {
            rowBytes[i / columns] += entryBytes(pictures.get(i).entry, pictures.get(i).file.length());
        }
        long common = END_RECORD_BYTES + entryBytes(Packsmith.ICON_ENTRY, icon.length);
        for (Picture c : classes) {
            common += entryBytes(c.entry, c.file.length());
        }
        if (headings != null) {
            common += entryBytes(contentsEntryName(), contentsBytes(headings, tileSize[1], new ArrayList<Volume>()).length);
        }
        List<Volume> volumes = new ArrayList<>();
        if (volumeBytes == 0 || common + manifestEntryBytes(manifest) + sum(rowBytes, 0, rows) <= volumeBytes) {
            volumes.add(new Volume(0, rows, 0));
        } else {
            volumes = split(manifest, name, pictures, columns, rowBytes, common, volumeBytes);
        }
        byte[] contents = headings == null ? null : contentsBytes(headings, tileSize[1], volumes);
        for (Volume v : volumes) {
            String packageName = v.number == 0 ? name : name + "-" + v.number;
            Manifest own = v.number == 0 ? manifest : volumeManifest(manifest, name, v, volumes.size(), rows);
            File jar = new File(folder, packageName + ".jar");
            File jad = new File(folder, packageName + ".jad");
            List<Picture> held = pictures.subList(v.first * columns, v.end * columns);
            writeAtomically(jar, out -> writeJar(out, own, held, classes, contents, icon));
            long jarSize = jar.length();
            if (volumeBytes > 0 && jarSize > volumeBytes) {
                // The split counts every byte the jar holds; this would be a fault of that count.
                throw new Failure(EXIT_FAILURE, jar + " came out at " + jarSize + " bytes, more than " + volumeBytes);
            }
            writeAtomically(jad, out -> out.write(jadText(own.getMainAttributes(), packageName, jarSize)));
        }
    }

    /** "1M", "800K" or a number of bytes; K is 1000 and M 1000000, as a phone's maker counts. */
    static long volumeBytes(String text) throws Failure {
        String t = text.trim().toUpperCase(java.util.Locale.ROOT);
        long unit = 1;
        if (t.endsWith("K") || t.endsWith("M")) {
            unit = t.endsWith("K") ? 1000 : 1000000;
            t = t.substring(0, t.length() - 1);
        }
        try {
            long bytes = Long.parseLong(t) * unit;
            if (bytes > 0) {
                return bytes;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new Failure(EXIT_USAGE, "--volume needs a size such as 1M, 800K or 500000, not '" + text + "'");
    }

    /**
     * Volumes as large as they may be, row after row. The manifest of each is counted with the
     * widest numbers it could hold (the volume count and row numbers are not known yet), so the
     * real one is never larger.
     */
    private static List<Volume> split(Manifest manifest, String name, List<Picture> pictures, int columns,
                                      long[] rowBytes, long common, long limit) throws Failure, IOException {
        int rows = rowBytes.length;
        int page = decode(pictures.get(0)).getRGB(0, 0);
        List<Volume> volumes = new ArrayList<>();
        int first = 0;
        while (first < rows) {
            Volume widest = new Volume(first, rows, volumes.size() + 1);
            long size = common + manifestEntryBytes(volumeManifest(manifest, name, widest, rows, rows));
            if (size + rowBytes[first] > limit) {
                throw new Failure(EXIT_USAGE, "--volume " + limit + " is too small: a volume holding row "
                    + (first + 1) + " of the tiles needs " + (size + rowBytes[first]) + " bytes");
            }
            int end = first;
            while (end < rows && size + rowBytes[end] <= limit) {
                size += rowBytes[end];
                end++;
            }
            // Tile rows are cut exactly, so a volume may end in the middle of a line of text;
            // a few rows earlier the seam may fall between two lines.
            for (int seam = end; end < rows && seam > Math.max(first + 1, end - SEAM_SEARCH_ROWS); seam--) {
                if (seamIsClear(pictures, columns, seam, page)) {
                    end = seam;
                    break;
                }
            }
            volumes.add(new Volume(first, end, volumes.size() + 1));
            first = end;
        }
        return volumes;
    }

    /** Whether nothing but the page's colour touches the seam above tile row from both sides. */
    private static boolean seamIsClear(List<Picture> pictures, int columns, int row, int page) throws Failure, IOException {
        for (int column = 0; column < columns; column++) {
            BufferedImage above = decode(pictures.get((row - 1) * columns + column));
            BufferedImage below = decode(pictures.get(row * columns + column));
            if (holdsInk(above, above.getHeight() - 1, page) || holdsInk(below, 0, page)) {
                return false;
            }
        }
        return true;
    }

    private static Manifest volumeManifest(Manifest book, String name, Volume v, int count, int rows) {
        Manifest own = new Manifest(book);
        Attributes a = own.getMainAttributes();
        String shown = displayName(name + "-" + v.number);
        a.putValue("MIDlet-Name", shown);
        String launcher = a.getValue("MIDlet-1");
        a.putValue("MIDlet-1", shown + launcher.substring(Math.max(0, launcher.indexOf(','))));
        a.putValue(Sheetmath.VOLUME_KEY, Integer.toString(v.number));
        a.putValue(Sheetmath.VOLUMES_KEY, Integer.toString(count));
        a.putValue(Sheetmath.FIRST_ROW_KEY, Integer.toString(v.first));
        a.putValue(Sheetmath.VOLUME_ROWS_KEY, Integer.toString(v.end - v.first));
        a.putValue(Sheetmath.PACKAGE_KEY, displayName(name));
        return own;
    }

    private static long sum(long[] values, int from, int to) {
        long total = 0;
        for (int i = from; i < to; i++) {
            total += values[i];
        }
        return total;
    }

    /** What a stored entry of length bytes adds to the jar. */
    private static long entryBytes(String entry, long length) {
        int name = entry.getBytes(StandardCharsets.UTF_8).length;
        return LOCAL_HEADER_BYTES + CENTRAL_HEADER_BYTES + 2L * name + length;
    }

    private static long manifestEntryBytes(Manifest manifest) throws IOException {
        return entryBytes(MANIFEST_ENTRY, manifestBytes(manifest).length);
    }

    private static byte[] manifestBytes(Manifest manifest) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        manifest.write(bytes);
        return bytes.toByteArray();
    }

    private static String contentsEntryName() {
        return Sheetmath.CONTENTS_ENTRY.substring(1);
    }

    /** The headings file: LEVEL TAB Y TAB TEXT a line. */
    private static List<Heading> readHeadings(File file) throws Failure, IOException {
        List<Heading> headings = new ArrayList<>();
        String text;
        try (InputStream in = open(file)) {
            text = new String(readAll(in), StandardCharsets.UTF_8);
        }
        int number = 0;
        for (String line : text.split("\n")) {
            number++;
            if (line.isEmpty()) {
                continue;
            }
            String[] fields = line.split("\t", 3);
            try {
                if (fields.length == 3) {
                    String title = fields[2].length() > HEADING_CHARACTERS ? fields[2].substring(0, HEADING_CHARACTERS) : fields[2];
                    headings.add(new Heading(Integer.parseInt(fields[0]), Integer.parseInt(fields[1]), title));
                    continue;
                }
            } catch (NumberFormatException e) {
                // reported below
            }
            throw new Failure(EXIT_USAGE, file + " line " + number + " is not LEVEL TAB Y TAB TEXT");
        }
        return headings;
    }

    /**
     * The headings as the viewer reads them: a count, then for each its level, its line on the
     * sheet, the number of the volume holding that line (0 when the book is one package) and
     * its text. Every field has the same width whatever the volumes, so the split can count
     * the entry before it knows them.
     */
    static byte[] contentsBytes(List<Heading> headings, int tileHeight, List<Volume> volumes) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        java.io.DataOutputStream out = new java.io.DataOutputStream(bytes);
        out.writeInt(headings.size());
        for (Heading h : headings) {
            int volume = 0;
            for (Volume v : volumes) {
                if (h.y / tileHeight >= v.first) {
                    volume = v.number;
                }
            }
            out.writeByte(Math.max(1, Math.min(255, h.level)));
            out.writeInt(Math.max(0, h.y));
            out.writeShort(volume);
            out.writeUTF(h.text);
        }
        out.flush();
        return bytes.toByteArray();
    }

    /** The contents entry of a one-package book, for a viewer the tests run without packing. */
    static byte[] contentsBytes(int[] levels, int[] y, String[] texts) throws IOException {
        List<Heading> headings = new ArrayList<>();
        for (int i = 0; i < texts.length; i++) {
            headings.add(new Heading(levels[i], y[i], texts[i]));
        }
        return contentsBytes(headings, 1, new ArrayList<Volume>());
    }

    /**
     * Where the page's ink ends, plus a small margin: the viewer stops there. The page's colour
     * is that of its top-left pixel, as for a transparent export; the rows are read from the
     * last upwards until one holds ink.
     */
    private static int inkHeight(List<Picture> pictures, int rows, int columns, int tileHeight) throws Failure, IOException {
        int page = decode(pictures.get(0)).getRGB(0, 0);
        for (int row = rows - 1; row >= 0; row--) {
            int lastInk = -1;
            for (int column = 0; column < columns; column++) {
                BufferedImage tile = decode(pictures.get(row * columns + column));
                for (int y = tile.getHeight() - 1; y > lastInk; y--) {
                    if (holdsInk(tile, y, page)) {
                        lastInk = y;
                        break;
                    }
                }
            }
            if (lastInk >= 0) {
                return Math.min(rows * tileHeight, row * tileHeight + lastInk + 1 + INK_MARGIN);
            }
        }
        return rows * tileHeight;
    }

    private static boolean holdsInk(BufferedImage tile, int y, int page) {
        for (int x = 0; x < tile.getWidth(); x++) {
            if (tile.getRGB(x, y) != page) {
                return true;
            }
        }
        return false;
    }

    private static BufferedImage decode(Picture p) throws Failure, IOException {
        BufferedImage image;
        try (InputStream in = open(p.file)) {
            image = ImageIO.read(in);
        }
        if (image == null) {
            throw new Failure(EXIT_FAILURE, p.file + " is not a PNG picture");
        }
        return image;
    }

    /** Names the book by its grid and every tile's bytes: the same book packed again keeps its name. */
    private static String bookId(List<Picture> pictures, int rows, int columns, int[] tileSize) throws IOException {
        CRC32 crc = new CRC32();
        crc.update((rows + "x" + columns + ":" + tileSize[0] + "x" + tileSize[1]).getBytes(StandardCharsets.UTF_8));
        for (Picture p : pictures) {
            crc.update(Files.readAllBytes(p.file.toPath()));
        }
        return String.format("%08x", crc.getValue());
    }

    /**
     * A MIDlet-Version that grows with the packing time, so a phone takes a new package of the
     * same name as an update: the year after 2000, then the part of the year gone, in 10,000
     * steps of about 53 minutes (MIDP allows two digits per field).
     */
    static String suiteVersion(long epochSeconds) {
        java.time.ZonedDateTime t = java.time.Instant.ofEpochSecond(epochSeconds).atZone(java.time.ZoneOffset.UTC);
        java.time.ZonedDateTime yearStart = t.withDayOfYear(1).toLocalDate().atStartOfDay(java.time.ZoneOffset.UTC);
        long yearSeconds = java.time.Duration.between(yearStart, yearStart.plusYears(1)).getSeconds();
        long gone = java.time.Duration.between(yearStart, t).getSeconds();
        int major = Math.max(0, Math.min(99, t.getYear() - 2000));
        int step = (int) Math.min(9999, gone * 10000 / yearSeconds);
        return major + "." + step / 100 + "." + step % 100;
    }

    private static List<String> expandLists(File folder, List<String> args) throws Failure, IOException {
        List<String> expanded = new ArrayList<>();
        for (String arg : args) {
            if (!arg.startsWith("@")) {
                expanded.add(arg);
                continue;
            }
            File list = resolve(folder, arg.substring(1));
            try (InputStream in = open(list)) {
                for (String line : new String(readAll(in), StandardCharsets.UTF_8).split("\n")) {
                    if (!line.isEmpty()) {
                        expanded.add(line);
                    }
                }
            }
        }
        return expanded;
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[65536];
        for (int n = in.read(buffer); n > 0; n = in.read(buffer)) {
            bytes.write(buffer, 0, n);
        }
        return bytes.toByteArray();
    }

    /** NAME may hold a colon itself; the right split is the one whose prefix starts every picture. */
    private static String[] splitNameAndPrefix(String first, List<String> pictureArgs) throws Failure {
        for (int colon = first.indexOf(':'); colon >= 0; colon = first.indexOf(':', colon + 1)) {
            String prefix = first.substring(colon + 1);
            boolean startsAll = true;
            for (String picture : pictureArgs) {
                startsAll &= picture.startsWith(prefix);
            }
            if (startsAll) {
                String name = first.substring(0, colon);
                if (name.isEmpty() || name.indexOf('/') >= 0 || name.indexOf(File.separatorChar) >= 0
                        || hasControlCharacter(name)) {
                    throw new Failure(EXIT_USAGE, "the package name must be a plain file name: '" + name + "'");
                }
                if (hasControlCharacter(prefix)) {
                    // It becomes a line of the manifest and the descriptor.
                    throw new Failure(EXIT_USAGE, "the picture prefix must not hold control characters");
                }
                return new String[] {name, prefix};
            }
        }
        throw new Failure(EXIT_USAGE, "first argument '" + first
            + "' is not NAME:PREFIX with PREFIX starting every picture name");
    }

    private static boolean hasControlCharacter(String text) {
        for (int i = 0; i < text.length(); i++) {
            if (text.charAt(i) < ' ' || text.charAt(i) == 0x7F) {
                return true;
            }
        }
        return false;
    }

    private static int columnsOf(String prefix) throws Failure {
        int x = prefix.lastIndexOf('x');
        if (!prefix.endsWith("_") || x < 0 || x + 2 > prefix.length() - 1) {
            throw new Failure(EXIT_USAGE, "picture prefix '" + prefix + "' does not end with ROWSxCOLUMNS_");
        }
        try {
            int columns = Integer.parseInt(prefix.substring(x + 1, prefix.length() - 1));
            if (columns > 0) {
                return columns;
            }
        } catch (NumberFormatException e) {
            // reported below with the prefix
        }
        throw new Failure(EXIT_USAGE, "picture prefix '" + prefix + "' does not end with ROWSxCOLUMNS_");
    }

    private static List<Picture> pictures(File folder, List<String> args, String prefix, int rows, int columns)
            throws Failure {
        List<Picture> pictures = new ArrayList<>();
        int digits = Sheetmath.tileNumberDigits(rows, columns);
        for (int i = 0; i < args.size(); i++) {
            String expected = prefix + Sheetmath.zeroPadded(i / columns + 1, digits) + Sheetmath.zeroPadded(i % columns + 1, digits)
                + ".png";
            String arg = args.get(i);
            if (!arg.equals(expected)) {
                throw new Failure(EXIT_USAGE, "picture " + (i + 1) + " of the " + rows + "x" + columns
                    + " grid should be '" + expected + "', not '" + arg + "'");
            }
            pictures.add(new Picture(resolve(folder, arg), entryName(arg)));
        }
        return pictures;
    }

    /** Entries keep the path they were given, so the viewer finds them under the prefix. */
    private static String entryName(String path) throws Failure {
        String entry = path.replace(File.separatorChar, '/');
        while (entry.startsWith("./")) {
            entry = entry.substring(2);
        }
        if (entry.startsWith("/") || entry.equals("..") || entry.startsWith("../") || entry.contains("/../")) {
            throw new Failure(EXIT_USAGE, "picture '" + path + "' must be a path inside the current folder");
        }
        return entry;
    }

    private static List<Picture> viewerClasses(File folder, String first, String second) throws Failure, IOException {
        List<Picture> classes = new ArrayList<>();
        for (String path : new String[] {first, second}) {
            classes.add(viewerClass(resolve(folder, path)));
        }
        File home = classes.get(0).file.getParentFile();
        for (String companion : VIEWER_COMPANIONS) {
            classes.add(viewerClass(new File(home, companion)));
        }
        return classes;
    }

    private static Picture viewerClass(File file) throws Failure, IOException {
        try (DataInputStream in = new DataInputStream(open(file))) {
            if (in.readInt() != CLASS_MAGIC) {
                throw new Failure(EXIT_FAILURE, file + " is not a class file");
            }
        } catch (java.io.EOFException e) {
            throw new Failure(EXIT_FAILURE, file + " is not a class file");
        }
        return new Picture(file, VIEWER_PACKAGE + file.getName());
    }

    /** Width and height from the IHDR chunk, which a PNG file must start with. */
    private static int[] pngSize(File file) throws Failure, IOException {
        try (DataInputStream in = new DataInputStream(open(file))) {
            byte[] signature = new byte[PNG_SIGNATURE.length];
            in.readFully(signature);
            int length = in.readInt();
            int type = in.readInt();
            if (!Arrays.equals(signature, PNG_SIGNATURE) || length != 13 || type != 0x49484452) {
                throw new Failure(EXIT_FAILURE, file + " is not a PNG picture");
            }
            return new int[] {in.readInt(), in.readInt()};
        } catch (java.io.EOFException e) {
            throw new Failure(EXIT_FAILURE, file + " is not a PNG picture");
        }
    }

    private static Manifest readManifest(File file) throws Failure, IOException {
        Manifest manifest;
        try (InputStream in = open(file)) {
            manifest = new Manifest(in);
        }
        for (String key : new String[] {"MIDlet-Name", "MIDlet-Version", "MIDlet-Vendor", "MIDlet-1"}) {
            if (manifest.getMainAttributes().getValue(key) == null) {
                throw new Failure(EXIT_FAILURE, file + " lacks the attribute " + key);
            }
        }
        return manifest;
    }

    /**
     * The suite is named after the package, so several documents can live on one phone;
     * MIDlet-1 keeps its icon and class and gets the same name.
     */
    private static void describeSheet(Attributes attributes, String name, String prefix, int rows, int columns,
                                      int[] tileSize) {
        String shown = displayName(name);
        attributes.putValue("MIDlet-Name", shown);
        String launcher = attributes.getValue("MIDlet-1");
        attributes.putValue("MIDlet-1", shown + launcher.substring(Math.max(0, launcher.indexOf(','))));
        attributes.putValue(Sheetmath.PREFIX_KEY, prefix);
        attributes.putValue(Sheetmath.ROWS_KEY, Integer.toString(rows));
        attributes.putValue(Sheetmath.COLUMNS_KEY, Integer.toString(columns));
        attributes.putValue(Sheetmath.TILE_WIDTH_KEY, Integer.toString(tileSize[0]));
        attributes.putValue(Sheetmath.TILE_HEIGHT_KEY, Integer.toString(tileSize[1]));
    }

    /** Commas separate the parts of MIDlet-1, and attribute values are single lines. */
    private static String displayName(String name) {
        StringBuilder shown = new StringBuilder();
        for (char c : name.toCharArray()) {
            shown.append(c == ',' || c < ' ' ? '_' : c);
        }
        return shown.toString();
    }

    private interface Writer {
        void write(OutputStream out) throws IOException;
    }

    /** Writes beside the target and renames, so a failure never leaves half a package. */
    private static void writeAtomically(File target, Writer writer) throws Failure, IOException {
        File part = new File(target.getPath() + ".part");
        try (OutputStream out = create(part)) {
            writer.write(out);
        } catch (IOException e) {
            deletePart(part);
            throw new Failure(EXIT_FAILURE, "cannot write " + target + ": " + e.getMessage());
        }
        try {
            Files.move(part.toPath(), target.toPath(), StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            deletePart(part);
            throw new Failure(EXIT_FAILURE, "cannot write " + target + ": " + e.getMessage());
        }
    }

    /**
     * Stored entries with their sizes in the local headers: some phones cannot read data
     * descriptors, and the pictures are compressed already.
     */
    private static void writeJar(OutputStream out, Manifest manifest, List<Picture> pictures, List<Picture> classes,
                                 byte[] contents, byte[] icon) throws IOException {
        try (ZipOutputStream zip = new ZipOutputStream(out)) {
            putStored(zip, MANIFEST_ENTRY, manifestBytes(manifest));
            for (Picture p : pictures) {
                putStored(zip, p.entry, Files.readAllBytes(p.file.toPath()));
            }
            for (Picture c : classes) {
                putStored(zip, c.entry, Files.readAllBytes(c.file.toPath()));
            }
            if (contents != null) {
                putStored(zip, contentsEntryName(), contents);
            }
            putStored(zip, ICON_ENTRY, icon);
        }
    }

    private static void putStored(ZipOutputStream zip, String name, byte[] data) throws IOException {
        ZipEntry entry = new ZipEntry(name);
        CRC32 crc = new CRC32();
        crc.update(data);
        entry.setMethod(ZipEntry.STORED);
        entry.setSize(data.length);
        entry.setCompressedSize(data.length);
        entry.setCrc(crc.getValue());
        zip.putNextEntry(entry);
        zip.write(data);
        zip.closeEntry();
    }

    /** The descriptor repeats the manifest's attributes exactly: phones refuse a suite whose two disagree. */
    private static byte[] jadText(Attributes attributes, String name, long jarSize) {
        StringBuilder jad = new StringBuilder();
        List<String> keys = new ArrayList<>(Arrays.asList(JAD_FIRST_KEYS));
        for (Map.Entry<Object, Object> e : attributes.entrySet()) {
            String key = e.getKey().toString();
            if (!keys.contains(key) && !key.equals("Manifest-Version") && !key.equals("Created-By")) {
                keys.add(key);
            }
        }
        for (String key : keys) {
            String value = attributes.getValue(key);
            if (value != null) {
                jad.append(key).append(": ").append(value).append('\n');
            }
        }
        jad.append("MIDlet-Jar-URL: ").append(urlPath(name + ".jar")).append('\n');
        jad.append("MIDlet-Jar-Size: ").append(jarSize).append('\n');
        return jad.toString().getBytes(StandardCharsets.UTF_8);
    }

    /** The jar's URL relative to the descriptor; a blank or other reserved character is escaped. */
    static String urlPath(String fileName) {
        StringBuilder url = new StringBuilder();
        for (byte b : fileName.getBytes(StandardCharsets.UTF_8)) {
            char c = (char) (b & 0xFF);
            boolean plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                || "-._~".indexOf(c) >= 0;
            url.append(plain ? String.valueOf(c) : String.format("%%%02X", b & 0xFF));
        }
        return url.toString();
    }

    private static void deletePart(File part) {
        if (part.isFile()) {
            part.delete();
        }
    }

    private static File resolve(File folder, String path) {
        File file = new File(path);
        return file.isAbsolute() ? file : new File(folder, path);
    }

    private static InputStream open(File file) throws Failure {
        try {
            return new FileInputStream(file);
        } catch (IOException e) {
            throw new Failure(EXIT_FAILURE, "cannot read " + file + ": " + e.getMessage());
        }
    }

    private static OutputStream create(File file) throws Failure {
        try {
            return new FileOutputStream(file);
        } catch (IOException e) {
            throw new Failure(EXIT_FAILURE, "cannot write " + file + ": " + e.getMessage());
        }
    }
}
