# Decoders of outside input in the application shell: the raw crash record
# and the report read back at start, and remote-notification payloads.
set(_app_fuzz ${CMAKE_CURRENT_LIST_DIR}/app)
mirevo_fuzz(crash_record SOURCE ${_app_fuzz}/CrashRecordFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(remote_notification SOURCE ${_app_fuzz}/RemoteNotificationFuzz.cpp LIBS mirevo_classes)
