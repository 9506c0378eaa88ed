-- A receipt keeps its run's file compressed (zlib, a four-byte length in
-- front) when COMPACTADO is 1: a whole-year run's file is tens of
-- megabytes of mostly blank columns. A receipt without the mark holds the
-- file's bytes as they are.
-- Each statement can run again: a step cut half way is applied again whole.
EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MORVALINE_RECIBO' AND RDB$FIELD_NAME = 'COMPACTADO')) THEN EXECUTE STATEMENT 'ALTER TABLE MORVALINE_RECIBO ADD COMPACTADO SMALLINT'; END;
