package qmx;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;

/**
 * Build check for the phone classes: CLDC 1.0 phones have no floating point, and the
 * compiler accepts float arithmetic whatever the API stubs say, so the class files are read
 * back and any float or double in them fails the build with the place it was found.
 */
public final class IntegerOnly {
    private IntegerOnly() {
    }

    public static void main(String[] args) throws IOException {
        int failures = 0;
        for (String path : args) {
            ClassFacts facts = ClassFacts.read(Files.readAllBytes(Paths.get(path)));
            for (String where : facts.floatingPoint) {
                System.err.println(path + ": floating point, which CLDC 1.0 lacks: " + where);
                failures++;
            }
        }
        System.exit(failures == 0 ? 0 : 1);
    }
}
