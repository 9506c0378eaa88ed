-- The RGM a child had in the unit he left, named by the unit that
-- receives him under a new RGM ("RGM anterior" of the student window): the
-- runs of the receiving unit read the months the unit he left billed under
-- it, so no month is billed twice.
-- Each statement can run again: a step cut half way is applied again whole.
EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'XOVDHIS' AND RDB$FIELD_NAME = 'HISRGMANT')) THEN EXECUTE STATEMENT 'ALTER TABLE XOVDHIS ADD HISRGMANT VARCHAR(5)'; END;
