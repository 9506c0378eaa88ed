-- The children a family's title bills. The family booklets write one title
-- for a family, under the RGM of its first child: the other children's
-- months are billed with no title of their own. A unit that receives one of
-- them keeping his RGM reads here that the unit he left billed the month
-- (while the family's title is there), and does not bill it again.
-- Each statement can run again: a step cut half way is applied again whole.
EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MORVALINE_TITULO_DA_FAMILIA')) THEN EXECUTE STATEMENT 'CREATE TABLE MORVALINE_TITULO_DA_FAMILIA (CARNUMUNI VARCHAR(2) NOT NULL, CARANOLET VARCHAR(4) NOT NULL, CARTIPPAG VARCHAR(1) NOT NULL, CARNUMPAR VARCHAR(2) NOT NULL, CARNUMMAT VARCHAR(5) NOT NULL, ALUNUMMAT VARCHAR(5) NOT NULL, PRIMARY KEY (CARNUMUNI, CARANOLET, CARTIPPAG, CARNUMPAR, ALUNUMMAT))'; END;
