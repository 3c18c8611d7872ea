# The fuzzers, one per fuzz_<name>.cpp; those that drive the online lists
# need qm_online. The libFuzzer build (fuzz/) and the corpus replay in the
# test build (tests/fuzz/) both take them from here.
set(QM_FUZZERS fuzz_import_channels fuzz_import_contacts fuzz_import_text fuzz_load_codeplug fuzz_paste_zones
               fuzz_text_tree)
set(QM_ONLINE_FUZZERS fuzz_online_lists fuzz_talkgroups)
if(TARGET qm_online)
  list(APPEND QM_FUZZERS ${QM_ONLINE_FUZZERS})
endif()
