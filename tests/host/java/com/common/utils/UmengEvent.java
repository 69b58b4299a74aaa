package com.common.utils;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** The host's analytics event class as the JVM test plays it: records "id|key|value". */
public final class UmengEvent {
    private UmengEvent() {}

    public static final List<String> events = Collections.synchronizedList(new ArrayList<>());

    public static int onEvent(String id, String key, int value) {
        events.add(id + "|" + key + "|" + value);
        return 0;
    }
}
