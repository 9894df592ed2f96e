#pragma once

/* The C interface between the notification platform's extension process and a notification service
 * extension plug-in (a shared library). The process loads the plug-in for one push, calls
 * yb_extension_did_receive once on its main thread and, when the push's time runs out,
 * yb_extension_time_will_expire on another thread. Everything crosses as UTF-8 JSON text:
 *   request:  {"identifier": text, "content": {"title", "body", "sound", "badge", "userInfo",
 *              "attachments": [{"identifier", "url", "type"}], "mutableContent"}}
 *   settings: {"attachments_dir": a private folder for the plug-in's files, "deadline_ms": the time the
 *              plug-in has for this push, "test_origin": the one plain-http origin it may read in test
 *              mode ("" otherwise)}
 *   delivered: the request's "content", changed or not.
 * The host counts the first delivery only. */

#ifdef __cplusplus
extern "C" {
#endif

#define YB_EXTENSION_INTERFACE_VERSION 1

typedef struct YbExtensionHost {
  int version;
  void* context;
  void (*deliver)(void* context, const char* content_json);
} YbExtensionHost;

/* Returns 0 when it took the request (it delivers, now or later), anything else when it could not. */
typedef int (*YbExtensionDidReceive)(const YbExtensionHost* host, const char* request_json, const char* settings_json);
typedef void (*YbExtensionTimeWillExpire)(void);

#define YB_EXTENSION_DID_RECEIVE "yb_extension_did_receive"
#define YB_EXTENSION_TIME_WILL_EXPIRE "yb_extension_time_will_expire"

#ifdef __cplusplus
}
#endif
