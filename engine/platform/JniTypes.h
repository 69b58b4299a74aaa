#pragma once

// The JNI types of the native entry points. The Android library (BUBBLE_REAL_JNI) uses the JDK's
// own jni.h; the desktop build has no JVM, so it gets layout-compatible stand-ins that let the
// same entry points be compiled and called directly by the desktop host.
#ifdef BUBBLE_REAL_JNI
#include <jni.h>
#else
#include <cstdint>

struct _JNIEnv;
struct _JavaVM;
class _jobject;
typedef _JNIEnv JNIEnv;
typedef _JavaVM JavaVM;
typedef _jobject* jobject;
typedef _jobject* jclass;
typedef _jobject* jstring;
typedef int32_t jint;
typedef float jfloat;
typedef unsigned char jboolean;

#ifndef JNIEXPORT
#define JNIEXPORT __attribute__((visibility("default")))
#endif
#ifndef JNICALL
#define JNICALL
#endif
#endif
