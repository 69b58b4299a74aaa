package org.bubble.game;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;
import org.bubble.engine.HostAssets;
import org.bubble.engine.HostRenderer;

/**
 * The game's one screen: a GLSurfaceView whose renderer thread runs the game. Every call into the
 * library goes to that thread (queueEvent), so the game never sees two threads.
 */
public class BubbleActivity extends Activity {
    static {
        System.loadLibrary("bubble");
    }

    // Longest frame handed to the game after a stall.
    private static final float MAX_FRAME = 0.1f;

    private GLSurfaceView view;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        HostAssets.install(getAssets(), getFilesDir().getAbsolutePath());
        view = new GameView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        view.queueEvent(HostRenderer::nativeOnPause);
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(HostRenderer::nativeOnResume);
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK || keyCode == KeyEvent.KEYCODE_MENU) {
            view.queueEvent(() -> HostRenderer.nativeKeyDown(keyCode));
            return true;  // the game decides (its back key may ask the host to quit)
        }
        return super.onKeyDown(keyCode, event);
    }

    private static final class GameView extends GLSurfaceView {
        GameView(Activity activity) {
            super(activity);
            setEGLContextClientVersion(2);
            setEGLConfigChooser(8, 8, 8, 8, 0, 0);
            setPreserveEGLContextOnPause(true);
            setRenderer(new Renderer() {
                private long last = 0;

                @Override
                public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                    // A second call means the context was recreated: the library reloads.
                    HostRenderer.nativeInit(getWidth(), getHeight());
                    last = System.nanoTime();
                }

                @Override
                public void onSurfaceChanged(GL10 unused, int width, int height) {
                    HostRenderer.nativeSurfaceChanged(width, height);
                }

                @Override
                public void onDrawFrame(GL10 unused) {
                    long now = System.nanoTime();
                    float dt = Math.min(MAX_FRAME, (now - last) / 1e9f);
                    last = now;
                    HostRenderer.nativeRender(dt);
                }
            });
        }

        @Override
        public boolean onTouchEvent(MotionEvent event) {
            final int action = event.getActionMasked();
            final int count = event.getPointerCount();
            final int[] ids = new int[count];
            final float[] xs = new float[count];
            final float[] ys = new float[count];
            for (int i = 0; i < count; i++) {
                ids[i] = event.getPointerId(i);
                xs[i] = event.getX(i);
                ys[i] = event.getY(i);
            }
            final int index = event.getActionIndex();
            queueEvent(() -> {
                switch (action) {
                    case MotionEvent.ACTION_DOWN:
                    case MotionEvent.ACTION_POINTER_DOWN:
                        HostRenderer.nativeTouchBegan(ids[index], xs[index], ys[index]);
                        break;
                    case MotionEvent.ACTION_MOVE:
                        for (int i = 0; i < count; i++) HostRenderer.nativeTouchMoved(ids[i], xs[i], ys[i]);
                        break;
                    case MotionEvent.ACTION_UP:
                    case MotionEvent.ACTION_POINTER_UP:
                        HostRenderer.nativeTouchEnded(ids[index], xs[index], ys[index]);
                        break;
                    case MotionEvent.ACTION_CANCEL:
                        for (int i = 0; i < count; i++) HostRenderer.nativeTouchCancelled(ids[i], xs[i], ys[i]);
                        break;
                    default:
                        break;
                }
            });
            return true;
        }
    }
}
