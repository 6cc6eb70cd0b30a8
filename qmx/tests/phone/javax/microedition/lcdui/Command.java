package javax.microedition.lcdui;

public class Command {
    public static final int SCREEN = 1;
    public static final int HELP = 5;
    public static final int EXIT = 7;
    public final String label;

    public Command(String label, int commandType, int priority) {
        this.label = label;
    }
}
