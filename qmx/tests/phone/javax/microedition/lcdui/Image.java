package javax.microedition.lcdui;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

/** Desktop stand-in: the jar's pictures are a map the test fills; the live count is tracked. */
public class Image {
    public static final Map<String, BufferedImage> RESOURCES = new HashMap<>();
    // Resources that a phone's heap could not hold.
    public static final Map<String, Boolean> TOO_LARGE = new HashMap<>();
    public static int loads;
    final BufferedImage picture;

    private Image(BufferedImage picture) {
        this.picture = picture;
    }

    public static Image createImage(String name) throws IOException {
        if (TOO_LARGE.containsKey(name)) {
            throw new OutOfMemoryError();
        }
        BufferedImage picture = RESOURCES.get(name);
        if (picture == null) {
            throw new IOException(name);
        }
        loads++;
        return new Image(picture);
    }
}
