import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;

/**
 * Runs the bridge scenario with the application's classes behind a class loader of their own, as on a
 * phone: the system class loader (all that a native thread's FindClass sees) does not know them.
 * Arguments: the folder of the classes, then the scenario's arguments.
 */
public final class IsolatedLoaderRun {
    private IsolatedLoaderRun() {}

    public static void main(String[] args) throws Exception {
        URL classes = new File(args[0]).toURI().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
            try {
                ClassLoader.getSystemClassLoader().loadClass("com.quonz.platform.AppPlatform");
                System.err.println("the bridge classes are on the system class path; the run would prove nothing");
                System.exit(1);
            } catch (ClassNotFoundException expected) {
                // As it should be.
            }
            Class<?> scenario = loader.loadClass("com.quonz.platform.BridgeScenario");
            Method main = scenario.getMethod("main", String[].class);
            Thread.currentThread().setContextClassLoader(loader);
            main.invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        }
    }
}
