package qmx;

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

/**
 * Builds the phone package from the tiles. Called by Lumentile as
 *
 *   Packsmith NAME:PREFIX MANIFEST PICTURE... VIEWERCLASS VIEWERCLASS
 *
 * in the folder where NAME.jar and NAME.jad are to appear. PREFIX is the common beginning
 * of the picture names and ends with the grid, ROWS "x" COLUMNS "_"; the pictures come in
 * reading order. A picture argument "@FILE" stands for the names in FILE, one a line: a grid
 * of thousands of tiles does not fit on a command line. Exit status 0 means both files were written; anything else was reported
 * as one line on stderr and left no half-written file behind.
 */
public final class Packsmith {
    static final int EXIT_OK = 0;
    static final int EXIT_FAILURE = 1;
    static final int EXIT_USAGE = 2;

    private static final String USAGE =
        "usage: Packsmith NAME:PREFIX MANIFEST PICTURE... VIEWERCLASS VIEWERCLASS";
    private static final String MANIFEST_ENTRY = "META-INF/MANIFEST.MF";
    // The launcher icon that MIDlet-1 and MIDlet-Icon of the manifest name.
    static final String ICON_ENTRY = "icon.png";
    private static final String VIEWER_PACKAGE = "qmx/";
    // Classes the two viewer classes need beside them; they sit in the same folder.
    private static final String[] VIEWER_COMPANIONS = {"Sheetmath.class"};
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
        System.exit(run(args, new File("").getAbsoluteFile(), System.err));
    }

    /** Packs into folder; relative paths in args are read from there too. */
    static int run(String[] args, File folder, PrintStream err) {
        try {
            pack(args, folder);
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

    private static void pack(String[] args, File folder) throws Failure, IOException {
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
        describeSheet(manifest.getMainAttributes(), name, prefix, rows, columns, tileSize);
        // The row and column fields have the same width in every name; the viewer builds names from it.
        int digits = (pictureArgs.get(0).length() - prefix.length() - ".png".length()) / 2;
        manifest.getMainAttributes().putValue(Sheetmath.DIGITS_KEY, Integer.toString(digits));

        File jar = new File(folder, name + ".jar");
        File jad = new File(folder, name + ".jad");
        writeAtomically(jar, out -> writeJar(out, manifest, pictures, classes));
        long jarSize = jar.length();
        writeAtomically(jad, out -> out.write(jadText(manifest.getMainAttributes(), name, jarSize)));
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
    private static void writeJar(OutputStream out, Manifest manifest, List<Picture> pictures, List<Picture> classes)
            throws IOException {
        try (ZipOutputStream zip = new ZipOutputStream(out)) {
            ByteArrayOutputStream manifestBytes = new ByteArrayOutputStream();
            manifest.write(manifestBytes);
            putStored(zip, MANIFEST_ENTRY, manifestBytes.toByteArray());
            for (Picture p : pictures) {
                putStored(zip, p.entry, Files.readAllBytes(p.file.toPath()));
            }
            for (Picture c : classes) {
                putStored(zip, c.entry, Files.readAllBytes(c.file.toPath()));
            }
            putStored(zip, ICON_ENTRY, Launcher.icon());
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
