# The fuzz targets (fuzz/<name>.cpp) and the libraries each one needs.
set(ORVANTA_FUZZ_TARGETS channel_body base64_gzip property_list strings_table reply_models page_call)
set(ORVANTA_FUZZ_LIBS_channel_body channel_coder)
set(ORVANTA_FUZZ_LIBS_base64_gzip foundation)
set(ORVANTA_FUZZ_LIBS_property_list foundation)
set(ORVANTA_FUZZ_LIBS_strings_table foundation)
set(ORVANTA_FUZZ_LIBS_reply_models channel_sdk publisher_sdk)
set(ORVANTA_FUZZ_LIBS_page_call app_lib publisher_sdk)
